import { startServer } from '../../devserver/main.js';

// One club-server double for the whole run; each test resets its state through the test-mode API.
export default async function globalSetup() {
  const server = await startServer({ port: 0, testMode: true });
  process.env.GEARLOOM_E2E_SERVER = server.url;
  return async () => server.close();
}
