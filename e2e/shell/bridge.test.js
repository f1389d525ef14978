import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { shellForFile } from './webdriver.js';

const app = shellForFile();

test('the bridge is a frozen object of the top frame and greet answers through it', async () => {
  const bridge = await app.shell.execute(`
    const descriptor = Object.getOwnPropertyDescriptor(window, '__GEARLOOM__');
    return {
      frozen: Object.isFrozen(window.__GEARLOOM__),
      writable: descriptor.writable,
      configurable: descriptor.configurable,
      methods: Object.keys(window.__GEARLOOM__).sort(),
      greeting: await window.__GEARLOOM__.invoke('greet', { name: '机器人社' }),
    };`);
  assert.deepEqual(bridge, {
    frozen: true,
    writable: false,
    configurable: false,
    methods: ['invoke', 'invokeBytes'],
    greeting: "Hello, 机器人社! You've been greeted from C++!",
  });
});

test('a failed command rejects with an Error carrying its text', async () => {
  const failure = await app.shell.execute(`
    try {
      await window.__GEARLOOM__.invoke('greet', { name: 42 });
      return 'resolved';
    } catch (error) {
      return { isError: error instanceof Error, message: error.message };
    }`);
  assert.equal(failure.isError, true);
  assert.match(failure.message, /`name`.*`greet`/);
});

test("page scripts cannot reach the shell's message handler, only the bridge can", async () => {
  const reach = await app.shell.execute(`
    const replies = [];
    addEventListener('message', (event) => replies.push(event.data));
    const greeting = await window.__GEARLOOM__.invoke('greet', { name: 'relay' });
    return {
      handler: typeof window.webkit?.messageHandlers?.gearloom,
      greeting,
      tokenSeen: replies.some((reply) => String(reply).includes('token')),
    };`);
  assert.deepEqual(reach, {
    handler: 'undefined',
    greeting: "Hello, relay! You've been greeted from C++!",
    tokenSeen: false,
  });
});

test('a forged request to the internal origin is refused before its body is read', async () => {
  const target = path.join(app.home.folder, 'forged.txt');
  const answers = await app.shell.execute(
    `const [target] = arguments;
     const send = async (headers) => {
       const response = await fetch('gearloom://localhost/__ipc/fs.write_file',
         { method: 'POST', body: 'forged', headers: { path: encodeURIComponent(target), ...headers } });
       return response.status + ' ' + await response.text();
     };
     return [await send({}), await send({ 'X-Gearloom-Token': 'guessed' })];`,
    target,
  );
  // 403 is the refusal made before reading; a refusal after reading would answer 400.
  assert.deepEqual(answers, [
    '403 command fs.write_file is not allowed',
    '403 command fs.write_file is not allowed',
  ]);
  assert.equal(existsSync(target), false);
});

test('a child frame runs no script, so it reaches neither the bridge nor the internal origin', async () => {
  const target = path.join(app.home.folder, 'from-frame.txt');
  const child = await app.shell.execute(
    `const [target] = arguments;
     const frameScript = async (target) => {
       const results = { bridge: typeof window.__GEARLOOM__, origin: String(window.origin) };
       const handler = window.webkit?.messageHandlers?.gearloom;
       results.message = handler
         ? await handler.postMessage(JSON.stringify({ token: 'guessed', command: 'greet', args: { name: 'x' } }))
             .then(() => 'answered', (error) => String(error.message ?? error))
         : 'no handler';
       results.write = await fetch('gearloom://localhost/__ipc/fs.write_file',
           { method: 'POST', body: 'x', headers: { path: encodeURIComponent(target), 'X-Gearloom-Token': 'guessed' } })
         .then(async (response) => response.status + ' ' + await response.text(), (error) => 'failed: ' + error);
       parent.postMessage(results, '*');
     };
     const frame = document.createElement('iframe');
     frame.sandbox = 'allow-scripts';
     frame.srcdoc = '<script>(' + frameScript + ')(' + JSON.stringify(target) + ')<' + '/script>';
     const reported = new Promise((resolve) => {
       addEventListener('message', (event) => resolve(event.data), { once: true });
       setTimeout(() => resolve('no report'), 5000);
     });
     document.body.append(frame);
     const results = await reported;
     frame.remove();
     return results;`,
    target,
  );
  // The document's policy forbids frames and inline scripts: the frame never reports back.
  assert.equal(child, 'no report');
  assert.equal(existsSync(target), false);
});

test('a Blob or File body is read by the bridge: the command answers and the shell lives on', async () => {
  const answers = await app.shell.execute(`
    const bridge = window.__GEARLOOM__;
    const bodies = [new Blob(['abc']), new File(['abc'], 'a.txt'), new Blob([])];
    const answers = [];
    for (const body of bodies) {
      answers.push(await bridge.invokeBytes('greet', body, {}).then(
        (value) => 'answered ' + value, (error) => 'failed: ' + error.message));
    }
    answers.push(await bridge.invoke('greet', { name: 'still here' }));
    return answers;`);
  assert.equal(answers.length, 4);
  for (const answer of answers.slice(0, 3)) assert.match(answer, /^(answered|failed: )/);
  assert.equal(answers[3], "Hello, still here! You've been greeted from C++!");
});

test('the packaged document carries a content security policy: no inline script, no eval, no frames', async () => {
  const outcome = await app.shell.execute(`
    window.__inlineRan = false;
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true';
    document.body.append(script);
    const policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '';
    await new Promise((resolve) => setTimeout(resolve, 300));
    script.remove();
    return { inlineRan: window.__inlineRan, policy, violations };`);
  assert.equal(outcome.inlineRan, false);
  assert.match(outcome.policy, /script-src 'self';/);
  assert.doesNotMatch(outcome.policy, /unsafe-eval|unsafe-inline/);
  // Frames are also tried for real above: a child frame's script never runs.
  for (const directive of ["frame-src 'none'", "object-src 'none'", "base-uri 'none'"]) {
    assert.ok(outcome.policy.includes(directive), directive);
  }
  assert.ok(
    outcome.violations.some((directive) => directive.startsWith('script-src')),
    JSON.stringify(outcome.violations),
  );
});
