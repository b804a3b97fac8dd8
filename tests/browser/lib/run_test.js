// Runs one browser test file with node's test runner, or reports it skipped (77) when
// puppeteer-core has not been installed (test.sh installs it with npm ci).
'use strict';
const { spawnSync } = require('child_process');

try {
  require.resolve('puppeteer-core', { paths: [__dirname] });
} catch (error) {
  console.log('puppeteer-core is not installed (npm ci in tests/browser): skipped');
  process.exit(77);
}
const result = spawnSync(process.execPath, ['--test', '--test-concurrency=1', process.argv[2]], { stdio: 'inherit' });
process.exit(result.status ?? 1);
