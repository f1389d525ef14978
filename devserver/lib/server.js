// Starts the club-server double on a port (0 picks a free one) and answers how to reach and stop it.
import { createServer } from 'node:http';
import { loadSeed } from './store/seed.js';
import { createApp } from './app.js';

export async function startServer({
  port = 8000,
  host = '127.0.0.1',
  fixture,
  testMode = false,
} = {}) {
  const seed = await loadSeed(fixture);
  const app = createApp(seed, { testMode });
  const server = createServer((req, res) => {
    app.handle(req, res).catch((error) => {
      console.error(error);
      res.destroy();
    });
  });
  // Idle connections stay open well past the clients' own reuse limit: a client that reuses a
  // connection just as the server closes it sees a reset, most often on a long upload.
  server.keepAliveTimeout = 65_000;
  server.headersTimeout = 66_000;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${shownHost}:${address.port}`,
    port: address.port,
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
