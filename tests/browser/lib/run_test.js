// Runs one browser test file with node's test runner, its tests one after the other, or reports it
// skipped (77) when puppeteer-core has not been installed (test.sh installs it with npm ci). No
// runner flags beyond --test: Debian's node 18 knows no others.
'use strict';
const { spawnSync } = require('child_process');

try {
  require.resolve('puppeteer-core', { paths: [__dirname] });
} catch (error) {
  console.log('puppeteer-core is not installed (npm ci in tests/browser): skipped');
  process.exit(77);
}
const result = spawnSync(process.execPath, ['--test', process.argv[2]], { stdio: 'inherit' });
process.exit(result.status ?? 1);
