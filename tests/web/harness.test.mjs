// The browser test's own tools fail with a message that says what went
// wrong, rather than leaving a case to time out.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { BROWSERS, openBrowser, startServer } from './browsers.mjs';
import { tempDir } from './pictures.mjs';

for (const [kind, { name }] of Object.entries(BROWSERS)) {
  test(`fails with a clear message when ${name} cannot start`, async () => {
    await assert.rejects(openBrowser(kind, tempDir('sparkwire-profile-'), { executablePath: `/nonexistent/${kind}` }),
                         new RegExp(`${name} could not start \\(/nonexistent/${kind}\\)`));
  });
}

test('fails with a clear message when the server cannot start', async () => {
  await assert.rejects(startServer(tempDir('sparkwire-empty-site-')),
                       /the page's server could not start .*no built page/);
});
