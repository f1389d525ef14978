// What the server calls put on the wire, read back through Node's own fetch, FormData and
// multipart parser: bodies are encoded and decoded for real.
import type { User } from '../records';
import { initSessionStore, saveSession, setServerBase } from '../session';
import { MemoryStorage } from './memory-storage';

export type Part = [name: string, value: string | { fileName: string; text: string }];

/** Encodes the form as multipart, as fetch would send it, and parses the body back. */
export async function partsOf(form: FormData): Promise<Part[]> {
  const encoded = new Response(form);
  expect(encoded.headers.get('content-type')).toMatch(/^multipart\/form-data; boundary=/);
  const parsed = await encoded.formData();
  const parts: Part[] = [];
  for (const [name, value] of parsed.entries()) {
    parts.push([
      name,
      typeof value === 'string' ? value : { fileName: value.name, text: await value.text() },
    ]);
  }
  return parts;
}

export const aFile = (text: string, name: string) => new File([text], name);

interface Sent {
  method: string;
  path: string;
  contentType: string | null;
  authorization: string | null;
  body: unknown;
}

const SERVER = 'http://club.test';
const MEMBER: User = {
  id: 7,
  username: '林舟',
  student_id: null,
  is_admin: false,
  is_counselor: false,
};

/**
 * Before each test of the calling suite: member 7 signed in with the token "tok-7", and a `fetch`
 * that records every request and answers `{}`. Returns the record of the running test.
 */
export function useSentRequests(): Sent[] {
  const sent: Sent[] = [];
  beforeEach(async () => {
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: null,
    });
    setServerBase(SERVER);
    saveSession('tok-7', MEMBER, false);
    sent.length = 0;
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      const headers = new Headers(init.headers);
      const body =
        init.body instanceof FormData
          ? await partsOf(init.body)
          : typeof init.body === 'string'
            ? JSON.parse(init.body)
            : init.body;
      sent.push({
        method: init.method ?? 'GET',
        path: url.replace(SERVER, ''),
        contentType: headers.get('content-type'),
        authorization: headers.get('authorization'),
        body,
      });
      return new Response('{}', { status: 200, headers: { 'Content-Type': 'application/json' } });
    });
  });
  afterEach(() => vi.unstubAllGlobals());
  return sent;
}

/** One call of a table: "METHOD path", the call, the body sent, the Content-Type it carries. */
type CallCase = [
  route: string,
  call: () => Promise<unknown>,
  body?: unknown,
  contentType?: string | null,
];

/** Checks that every call of the table sends its one request, with the member's token. */
export function itSendsWithTheToken(sent: Sent[], cases: CallCase[]): void {
  it.each(cases)(
    '%#: sends %s with the token',
    async (route, call, body, contentType = 'application/json') => {
      // The answer `{}` is no valid record for calls that check their answers' shape; what was
      // sent is what this checks.
      await call().catch(() => undefined);
      const [method, path] = route.split(' ');
      expect(sent).toEqual([{ method, path, contentType, authorization: 'Bearer tok-7', body }]);
    },
  );
}
