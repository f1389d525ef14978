import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';

// The built interface served by Vite's preview server, against the club-server double started in
// test mode by the global set-up, in Debian's Chromium. GEARLOOM_DIST_DIR names the build to serve
// (relative to the repository); the default is the one `make build` makes.
const REPOSITORY = fileURLToPath(new URL('../..', import.meta.url));
const DIST_DIR = path.resolve(REPOSITORY, process.env.GEARLOOM_DIST_DIR ?? 'build/dist');
const PREVIEW_PORT = Number(process.env.GEARLOOM_PREVIEW_PORT ?? 4173);

if (!existsSync(path.join(DIST_DIR, 'index.html'))) {
  throw new Error(`No interface build in ${DIST_DIR}: run 'make build' or set GEARLOOM_DIST_DIR.`);
}

export default defineConfig({
  testDir: '.',
  testMatch: '*.e2e.ts',
  outputDir: '../../test-results/browser',
  // Generous: the machine is shared with compilers and other test runs.
  timeout: 60_000,
  fullyParallel: false,
  workers: 1,
  retries: 0,
  reporter: [['list']],
  globalSetup: './global-setup.ts',
  use: {
    baseURL: `http://127.0.0.1:${PREVIEW_PORT}`,
    launchOptions: {
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `npx vite preview --outDir ${JSON.stringify(DIST_DIR)} --port ${PREVIEW_PORT} --strictPort --host 127.0.0.1`,
    cwd: REPOSITORY,
    url: `http://127.0.0.1:${PREVIEW_PORT}`,
    reuseExistingServer: false,
  },
});
