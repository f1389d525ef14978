// Serves the built interface over local HTTP, so the bare WebKitGTK program and Chromium show the
// very files the executable packs; `index` stands in for the folder's index.html when given.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
};

export function serveFolder(folder, { index } = {}) {
  const server = createServer(async (request, response) => {
    const route = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(folder, route === '/' ? 'index.html' : path.normalize(route));
    if (!file.startsWith(folder + path.sep)) return response.writeHead(404).end();
    try {
      const body =
        index !== undefined && file === path.join(folder, 'index.html')
          ? index
          : await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () =>
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      }),
    );
  });
}
