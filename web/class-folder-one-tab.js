// One tab of this device at a time talks to the class folder, so that two tabs never push the
// same waiting line twice. Web Locks where the browser has them; else a lease in the site's
// local storage, renewed while it is held and lapsing if its tab goes away.
const lockName = 'figgleberry-class-folder';
const leaseLength = 15000;

function sleep(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

async function underLease(step) {
  const me = `${Date.now()} ${Math.random()}`;
  const holder = () => {
    try {
      return JSON.parse(localStorage.getItem(lockName));
    } catch (error) {
      return null;
    }
  };
  const claim = () => localStorage.setItem(lockName, JSON.stringify({ me, until: Date.now() + leaseLength }));
  for (;;) {
    const lease = holder();
    if (!lease || lease.until < Date.now()) {
      claim();
      // Two tabs that claimed at once: the one whose claim was written last holds it.
      await sleep(100);
      if (holder()?.me === me) break;
    }
    await sleep(500 + Math.random() * 500);
  }
  const renewal = setInterval(claim, leaseLength / 3);
  try {
    return await step();
  } finally {
    clearInterval(renewal);
    if (holder()?.me === me) localStorage.removeItem(lockName);
  }
}

export function inOneTab(step) {
  if (navigator.locks) return navigator.locks.request(lockName, step);
  try {
    localStorage.getItem(lockName);
  } catch (error) {
    return step(); // no storage shared between tabs: then no other tab shares the waiting lines either
  }
  return underLease(step);
}
