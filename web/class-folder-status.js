// The line beside the game that says where the record stands.
function problems(lines) {
  return lines === 1 ? '1 problem' : `${lines} problems`;
}

// `waiting`: { lines, empties } still on this device; `reason`: why the last push failed, or
// null when it went through.
export function statusText(className, waiting, reason) {
  if (waiting.lines === 0 && waiting.empties === 0) {
    return reason ? `Class ${className}: ${reason}` : `Saved in class ${className}`;
  }
  const what = waiting.lines > 0 ? `${problems(waiting.lines)} waiting` : 'an emptied file waiting';
  return `Not yet in class ${className}: ${what} (${reason || 'sending'})`;
}
