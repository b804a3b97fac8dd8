// What a class's records say, for the teacher: each child's missed problems by operation, and
// for every fact how many children missed it.
export const operations = [
  { sign: '+', name: 'Addition' },
  { sign: '-', name: 'Subtraction' },
  { sign: 'x', name: 'Multiplication' },
  { sign: '/', name: 'Division' },
];

const missedProblem = / (\d+) ([+\-x/]) (\d+) =/;

export function missedProblems(text) {
  return text.split('\r\n').flatMap((line) => {
    const found = missedProblem.exec(line);
    return found ? [{ first: Number(found[1]), sign: found[2], second: Number(found[3]) }] : [];
  });
}

// Per operation sign, the number of the child's missed problems.
export function countsBySign(problems) {
  const counts = Object.fromEntries(operations.map(({ sign }) => [sign, 0]));
  for (const { sign } of problems) counts[sign] += 1;
  return counts;
}

// Where a fact sits in its operation's grid: the two operands, or for division the divisor and
// the quotient (the dividend is their product).
export function gridPlace({ first, sign, second }) {
  if (sign !== '/') return { row: first, column: second };
  if (second === 0 || first % second !== 0) return null;
  return { row: second, column: first / second };
}

// `children`: [{ name, problems }]. Per sign, a map from "row column" to the number of children
// who missed that fact (a child who missed it twice counts once).
export function factsMissed(children) {
  const facts = Object.fromEntries(operations.map(({ sign }) => [sign, new Map()]));
  for (const { problems } of children) {
    const seen = new Set();
    for (const problem of problems) {
      const place = gridPlace(problem);
      const key = place && `${problem.sign} ${place.row} ${place.column}`;
      if (!key || seen.has(key)) continue;
      seen.add(key);
      const grid = facts[problem.sign];
      const at = `${place.row} ${place.column}`;
      grid.set(at, (grid.get(at) || 0) + 1);
    }
  }
  return facts;
}
