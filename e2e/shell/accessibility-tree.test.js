// What a screen reader is told by the real window: its accessibility tree read over AT-SPI on the
// test's accessibility bus, screen by screen.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { ADMIN, MEMBER, appPerTest, byRole, openWork, signIn } from './app-flows.js';
import { waitFor } from './webdriver.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const fixture = appPerTest();

// The window's tree as the screen reader reads it: role, name, states, attributes, children.
async function windowTree() {
  const script = path.join(here, 'accessible-tree.py');
  const { stdout } = await run('/usr/bin/python3', [script, 'Gearloom'], { maxBuffer: 1 << 26 });
  return JSON.parse(stdout);
}

function nodes(tree, test = () => true, found = []) {
  if (test(tree)) found.push(tree);
  for (const child of tree.children) nodes(child, test, found);
  return found;
}

const CONTROLS = new Set([
  'push button',
  'toggle button',
  'check box',
  'radio button',
  'combo box',
  'entry',
  'password text',
  'spin button',
  'page tab',
]);

// Every button and field without a name, as "role in its parents' path".
function unnamedControls(tree, trail = []) {
  const here = [...trail, `${tree.role} "${tree.name}"`];
  const own = CONTROLS.has(tree.role) && tree.name.trim() === '' ? [here.join(' > ')] : [];
  return [...own, ...tree.children.flatMap((child) => unnamedControls(child, here))];
}

const levelOneHeadings = (tree) =>
  nodes(tree, (node) => node.role === 'heading' && node.attributes.level === '1').map(
    (node) => node.name,
  );

// The screen's tree once `ready` holds of it (the page paints before the bus hears of it).
const screenTree = (ready, what) =>
  waitFor(
    async () => {
      const tree = await windowTree();
      return ready(tree) && tree;
    },
    what,
    { timeoutMs: 20000, intervalMs: 300 },
  );

const hasNode = (role, name) => (tree) =>
  nodes(tree, (node) => node.role === role && (name === undefined || node.name === name)).length >
  0;

function checkScreen(tree, screen) {
  assert.deepEqual(unnamedControls(tree), [], `${screen}: every button and field has a name`);
  assert.equal(levelOneHeadings(tree).length, 1, `${screen}: one level-1 heading`);
}

test('the login card: named buttons and fields and one level-1 heading', async () => {
  const tree = await screenTree(hasNode('push button', '登 录'), 'the login card');
  checkScreen(tree, 'login card');
});

test('the home tabs, each tab screen, the library toolbar and the console settings', async () => {
  const { app } = fixture;
  await signIn(app, ADMIN, { remember: false });
  const TABS = ['作品库', 'AI 助手', '综测', '我的'];

  for (const [index, tab] of TABS.entries()) {
    if (index > 0) await app.click(await app.find(byRole('tab', tab)));
    const tree = await screenTree(
      (candidate) =>
        nodes(
          candidate,
          (node) => node.role === 'page tab' && node.name === tab && node.states.includes('selected'),
        ).length === 1,
      `the ${tab} tab chosen`,
    );
    const [tabList] = nodes(
      tree,
      (node) => node.role === 'page tab list' && node.children.some((child) => child.name === '作品库'),
    );
    assert.ok(tabList, 'the home tabs are a page tab list');
    const tabs = tabList.children.filter((child) => child.role === 'page tab');
    assert.deepEqual(
      tabs.map((child) => child.name),
      TABS,
    );
    assert.deepEqual(
      tabs.filter((child) => child.states.includes('selected')).map((child) => child.name),
      [tab],
      'the chosen tab is marked selected, and only it',
    );
    checkScreen(tree, tab);
  }

  await app.click(await app.waitForElement(byRole('tab', '基础设置', { prefix: true })));
  const settings = await screenTree(hasNode('push button', '保存设置'), 'the console settings');
  checkScreen(settings, 'console settings');
});

test('the unlock dialog is a dialog named by its title with the focus inside', async () => {
  const { app, server } = fixture;
  const token = await server.tokenOf(MEMBER);
  const { items } = await server.call('/api/projects?page=1&page_size=50', { token });
  let locked;
  for (const work of items) {
    const granules = await server.call(`/api/projects/${work.id}/granules`, { token });
    if (!granules.unlocked && (granules.unlock_status ?? 'none') === 'none') {
      locked = work;
      break;
    }
  }
  assert.ok(locked, 'the demo library has a work the member has not asked to unlock');
  await signIn(app, MEMBER, { remember: false });
  await openWork(app, locked.title);
  const detail = await screenTree(hasNode('push button', '申请解锁'), 'the work');
  checkScreen(detail, 'work detail');

  await app.click(await app.find(byRole('button', '申请解锁')));
  const tree = await screenTree(hasNode('dialog'), 'the unlock dialog');
  const [dialog] = nodes(tree, (node) => node.role === 'dialog');
  const [title] = nodes(dialog, (node) => node.role === 'heading');
  assert.equal(title?.name, `申请解锁「${locked.title}」`);
  assert.ok(title.name.startsWith(dialog.name) && dialog.name !== '', `named "${dialog.name}"`);
  const focused = nodes(dialog, (node) => node.states.includes('focused'));
  assert.deepEqual(
    focused.map((node) => `${node.role} "${node.name}"`),
    ['entry "申请理由"'],
    'the focus is inside the dialog, on its reason field',
  );
  assert.deepEqual(unnamedControls(dialog), []);
});
