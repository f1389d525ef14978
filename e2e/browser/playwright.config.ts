import { defineConfig } from '@playwright/test';

// The built interface (dist/) served by Vite's preview server, against the club-server double
// started in test mode by the global set-up, in Debian's Chromium.
const PREVIEW_PORT = Number(process.env.GEARLOOM_PREVIEW_PORT ?? 4173);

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
    command: `npx vite preview --port ${PREVIEW_PORT} --strictPort --host 127.0.0.1`,
    cwd: '../..',
    url: `http://127.0.0.1:${PREVIEW_PORT}`,
    reuseExistingServer: false,
  },
});
