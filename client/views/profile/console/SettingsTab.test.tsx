import { fireEvent, screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { ClubSettings, User } from '../../../core/records';
import { useFakeServer, type FakeReply } from '../../../test-support/fakeServer';
import { aUser, someSettings } from '../../../test-support/records';
import { pngHead } from '../../../test-support/images';
import {
  ADMIN,
  ROUTES,
  consolePanel,
  consoleTab,
  serveProfile,
  settle,
  showProfile,
  toast,
} from '../testing/profileKit';

const server = useFakeServer();
// Chosen files get numbered previews; the server's logo, once it passed its checks, its own.
let chosen = 0;
const createObjectURL = vi.fn((blob: Blob) =>
  blob instanceof File ? `blob:preview/${++chosen}` : 'blob:server-logo',
);
const revokeObjectURL = vi.fn();

beforeEach(() => {
  chosen = 0;
  server.on('GET /media/club-logo?v=1', { bytes: pngHead(256, 256) });
  createObjectURL.mockClear();
  revokeObjectURL.mockClear();
  vi.stubGlobal(
    'URL',
    class extends URL {
      static override createObjectURL = createObjectURL;
      static override revokeObjectURL = revokeObjectURL;
    },
  );
});

const WITH_LOGO = someSettings({ logo_url: '/media/club-logo', logo_updated_at: '1' });

async function openSettings(settings: ClubSettings | null = someSettings(), members: User[] = []) {
  serveProfile(server, { members });
  const shown = showProfile(ADMIN, settings);
  await settle();
  await userEvent.click(consoleTab('基础设置'));
  await settle();
  return shown;
}

const field = (name: string) => screen.getByRole('textbox', { name });
const nameField = () => field('社团名称（登录页与客户端标题）');
const colourField = () => field('主题色（#RRGGBB）');
const welcomeField = () => field('欢迎语（登录页副标题）');
const picker = () => screen.getByLabelText('取色器') as HTMLInputElement;
const logoChooser = () =>
  screen.getByLabelText('社团图标（≤2MB，png/jpg/jpeg/webp/gif）') as HTMLInputElement;
const saveButton = () => screen.getByRole('button', { name: /保存设置|保存中…/ });
const preview = () => consolePanel().querySelector('.cfg-logo-preview') as HTMLElement;
const restoreButton = () => screen.queryByRole('button', { name: '恢复默认图标' });

const TYPES: Readonly<Record<string, string>> = { png: 'image/png', gif: 'image/gif' };

/** A file of `size` bytes typed by its extension, as the file chooser hands it over. */
const fileOf = (name: string, size: number) =>
  new File([new Uint8Array(size)], name, { type: TYPES[name.split('.').pop() ?? ''] ?? '' });

async function replaceText(element: HTMLElement, text: string) {
  await userEvent.clear(element);
  if (text) await userEvent.type(element, text);
}

describe('settings form', () => {
  it('starts from the settings, or the defaults without them, and refills when they change', async () => {
    const { showSettings } = await openSettings(null);
    expect(nameField()).toHaveValue('Gearloom');
    expect(colourField()).toHaveValue('#0B57D0');
    expect(welcomeField()).toHaveValue('机器人竞赛项目知识传承平台');
    expect(preview()).toHaveTextContent('G');
    expect(
      [nameField(), colourField(), welcomeField()].map((f) => f.getAttribute('maxlength')),
    ).toEqual(['32', '7', '64']);
    showSettings(someSettings({ club_name: '齿轮社', welcome_text: '欢迎回来' }));
    await settle();
    expect(nameField()).toHaveValue('齿轮社');
    expect(colourField()).toHaveValue('#B00020');
    expect(preview()).toHaveTextContent('齿');
  });

  it.each([
    { colour: '#0b57d0', saved: true, pickerShows: '#0b57d0' },
    { colour: '#B00020', saved: true, pickerShows: '#b00020' },
    { colour: '0B57D0', saved: false, pickerShows: '#0b57d0' },
    { colour: '#0B57D', saved: false, pickerShows: '#0b57d0' },
    { colour: '#12345G', saved: false, pickerShows: '#0b57d0' },
  ])(
    'colour $colour: saved $saved, the picker shows $pickerShows',
    async ({ colour, saved, pickerShows }) => {
      server.on('PUT /api/settings', { status: 200, body: {} });
      await openSettings();
      await replaceText(colourField(), colour);
      expect(picker().value).toBe(pickerShows);
      await userEvent.click(saveButton());
      await settle();
      const puts = server.requestsTo('PUT /api/settings');
      if (saved) {
        expect(puts[0].body).toEqual({
          club_name: '齿轮社',
          theme_color: colour,
          welcome_text: '欢迎回来',
        });
      } else {
        expect(puts).toHaveLength(0);
        expect(toast()).toHaveTextContent('主题色请填 #RRGGBB 格式的十六进制颜色');
      }
    },
  );

  it('picking a colour writes it in upper case', async () => {
    await openSettings();
    fireEvent.input(picker(), { target: { value: '#1a73e8' } });
    expect(colourField()).toHaveValue('#1A73E8');
  });

  it('refuses an empty name and sends the texts trimmed, the welcome text possibly empty', async () => {
    server.on('PUT /api/settings', { status: 200, body: {} });
    const { onSettingsSaved } = await openSettings();
    await replaceText(nameField(), '　 ');
    await userEvent.click(saveButton());
    expect(toast()).toHaveTextContent('社团名称不能为空');
    expect(server.requestsTo('PUT /api/settings')).toHaveLength(0);

    await replaceText(nameField(), ' 星火社 ');
    await replaceText(welcomeField(), '  ');
    await userEvent.click(saveButton());
    await settle();
    expect(server.requestsTo('PUT /api/settings')[0].body).toEqual({
      club_name: '星火社',
      theme_color: '#B00020',
      welcome_text: '',
    });
    expect(toast()).toHaveTextContent('设置已保存，客户端即时生效');
    expect(onSettingsSaved).toHaveBeenCalledTimes(1);
    expect(server.requestsTo(ROUTES.members)).toHaveLength(2);
  });
});

describe('logo', () => {
  it.each([
    { name: 'logo.png', size: 2097152, refusal: null },
    { name: 'LOGO.WEBP', size: 10, refusal: null },
    { name: 'logo.png', size: 2097153, refusal: '图标不能超过 2MB' },
    { name: 'logo.svg', size: 10, refusal: '图标仅支持 png/jpg/jpeg/webp/gif' },
  ])('$name of $size bytes: refused with $refusal', async ({ name, size, refusal }) => {
    await openSettings(WITH_LOGO);
    expect(logoChooser()).toHaveAttribute('accept', 'image/png,image/jpeg,image/webp,image/gif');
    // The chooser's "all files" lets any file through; the view checks it itself.
    await userEvent.upload(logoChooser(), fileOf(name, size), { applyAccept: false });
    expect(logoChooser().value).toBe('');
    if (refusal) {
      expect(toast()).toHaveTextContent(refusal);
      expect(within(preview()).getByRole('img')).toHaveAttribute('src', 'blob:server-logo');
      expect(restoreButton()).toBeInTheDocument();
    } else {
      expect(toast()).toBeNull();
      expect(within(preview()).getByRole('img')).toHaveAttribute('src', 'blob:preview/1');
      expect(restoreButton()).toBeNull();
    }
  });

  it('a second choice releases the first preview, and so does leaving the page', async () => {
    await openSettings();
    await userEvent.upload(logoChooser(), fileOf('a.png', 10));
    await userEvent.upload(logoChooser(), fileOf('b.gif', 10));
    expect(revokeObjectURL).toHaveBeenCalledWith('blob:preview/1');
    document.body.innerHTML = '';
    const { cleanup } = await import('@testing-library/preact');
    cleanup();
    expect(revokeObjectURL).toHaveBeenLastCalledWith('blob:preview/2');
  });

  it('saving uploads the chosen logo after the texts; then the preview shows the server logo', async () => {
    server.on('PUT /api/settings', { status: 200, body: {} });
    server.on('POST /api/settings/logo', { status: 200, body: {} });
    const { onSettingsSaved, showSettings } = await openSettings();
    await userEvent.upload(logoChooser(), fileOf('new.png', 10));
    await userEvent.click(saveButton());
    await settle();
    const order = server.requests
      .filter((request) => request.method !== 'GET')
      .map((request) => `${request.method} ${request.path}`);
    expect(order).toEqual(['PUT /api/settings', 'POST /api/settings/logo']);
    const form = server.requestsTo('POST /api/settings/logo')[0].body as FormData;
    expect((form.get('file') as File).name).toBe('new.png');
    expect(onSettingsSaved).toHaveBeenCalledTimes(1);
    expect(revokeObjectURL).toHaveBeenCalledWith('blob:preview/1');
    showSettings(WITH_LOGO);
    await settle();
    expect(within(preview()).getByRole('img')).toHaveAttribute('src', 'blob:server-logo');
  });

  it('when the logo upload fails the texts stay saved, the logo stays chosen, nothing reloads', async () => {
    server.on('PUT /api/settings', { status: 200, body: {} });
    server.on('POST /api/settings/logo', { status: 413, body: { detail: '图片不能超过 2 MB' } });
    const { onSettingsSaved } = await openSettings(WITH_LOGO);
    await userEvent.upload(logoChooser(), fileOf('new.png', 10));
    await userEvent.click(saveButton());
    await settle();
    expect(toast()).toHaveTextContent('图片不能超过 2 MB');
    expect(onSettingsSaved).not.toHaveBeenCalled();
    expect(within(preview()).getByRole('img')).toHaveAttribute('src', 'blob:preview/1');
    expect(restoreButton()).toBeNull();
    expect(saveButton()).toBeEnabled();
  });

  it.each([
    { reply: { status: 200, body: {} }, text: '已恢复默认图标', reloaded: true },
    { reply: { status: 500, body: {} }, text: '服务器开小差了，请稍后重试', reloaded: false },
  ])('恢复默认图标 says "$text"', async ({ reply, text, reloaded }) => {
    server.on('DELETE /api/settings/logo', reply as FakeReply);
    const { onSettingsSaved } = await openSettings(WITH_LOGO);
    await userEvent.click(restoreButton()!);
    await settle();
    expect(toast()).toHaveTextContent(text);
    expect(onSettingsSaved).toHaveBeenCalledTimes(reloaded ? 1 : 0);
  });

  it('offers no restore while the club has no logo', async () => {
    await openSettings(someSettings({ logo_url: null }));
    expect(restoreButton()).toBeNull();
  });
});

describe('counsellors', () => {
  const members = [
    ADMIN,
    aUser({ id: 2, username: 'zhoumin', is_counselor: true, student_id: '2022001' }),
    aUser({ id: 3, username: 'chenhao', student_id: null }),
    aUser({ id: 8, username: 'boss', is_admin: true, is_counselor: true, student_id: null }),
  ];

  it('lists roles with one button for each member who is not an administrator', async () => {
    await openSettings(someSettings(), members);
    const rows = [...consolePanel().querySelectorAll('.profile-item')] as HTMLElement[];
    const shown = rows.map((row) => [
      row.querySelector('.profile-item-title')?.textContent,
      within(row).queryByRole('button')?.textContent ?? null,
    ]);
    expect(shown).toEqual([
      ['admin 管理员', null],
      ['zhoumin（2022001） 辅导员', '取消辅导员'],
      ['chenhao 成员', '任命为辅导员'],
      ['boss 管理员', null],
    ]);
  });

  it('the own row of a signed-in member who is no administrator has a disabled button', async () => {
    // The console is for administrators; a stale flag must still not let one demote oneself.
    const me = aUser({ id: 2, username: 'zhoumin', is_admin: true });
    serveProfile(server, { members: [{ ...me, is_admin: false, is_counselor: true }] });
    showProfile(me, someSettings());
    await settle();
    await userEvent.click(consoleTab('基础设置'));
    await settle();
    expect(screen.getByRole('button', { name: /^取消辅导员：/ })).toBeDisabled();
  });

  it.each([
    { id: 2, button: '取消辅导员：zhoumin', flag: false, text: '已取消 zhoumin 的辅导员身份' },
    { id: 3, button: '任命为辅导员：chenhao', flag: true, text: '已任命 chenhao 为辅导员' },
  ])('$button sends the reversed flag and reloads the list', async ({ id, button, flag, text }) => {
    server.on('POST /api/zongce/counselors', { status: 200, body: {} });
    await openSettings(someSettings(), members);
    await userEvent.click(screen.getByRole('button', { name: button }));
    await settle();
    expect(server.requestsTo('POST /api/zongce/counselors')[0].body).toEqual({
      user_id: id,
      is_counselor: flag,
    });
    expect(toast()).toHaveTextContent(text);
    expect(server.requestsTo(ROUTES.members)).toHaveLength(2);
  });
});
