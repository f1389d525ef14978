#!/usr/bin/env node
// Command line: node devserver/main.js [--port 8000] [--host 127.0.0.1] [--fixture path] [--test-mode]
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { startServer } from './lib/server.js';

export { startServer };

function readOptions(argv) {
  const { values } = parseArgs({
    args: argv,
    options: {
      port: { type: 'string', default: '8000' },
      host: { type: 'string', default: '127.0.0.1' },
      fixture: { type: 'string' },
      'test-mode': { type: 'boolean', default: false },
    },
  });
  const port = Number(values.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535)
    throw new Error(`invalid port: ${values.port}`);
  return { port, host: values.host, fixture: values.fixture, testMode: values['test-mode'] };
}

async function main() {
  const options = readOptions(process.argv.slice(2));
  const server = await startServer(options);
  console.log(
    `Gearloom devserver listening on ${server.url}${options.testMode ? ' (test mode)' : ''}`,
  );
  const stop = () => server.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  main().catch((error) => {
    console.error(error.message);
    process.exit(1);
  });
}
