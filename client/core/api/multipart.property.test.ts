// @vitest-environment node
// The multipart bodies the client builds, encoded as a browser encodes a form and read back by the
// club-server double's own parser: every part arrives, in order, with its name, file name and bytes.
import fc from 'fast-check';
import { decimalText } from '../format';
import { GRANULE_KINDS, type ClaimDraft, type ProjectDraft } from '../records';
import { claimDraftForm } from './evaluation-claims';
import { projectDraftForm } from './projects';

interface Part {
  name: string;
  filename: string | undefined;
  data: Buffer;
}
type Parser = (body: Buffer, contentType: string | null) => Part[];
let parseMultipart: Parser;

beforeAll(async () => {
  const parserPath = new URL('../../../devserver/lib/http/multipart.js', import.meta.url).href;
  ({ parseMultipart } = (await import(/* @vite-ignore */ parserPath)) as {
    parseMultipart: Parser;
  });
});

async function readBack(form: FormData): Promise<[string, string | undefined, string][]> {
  const response = new Response(form);
  const body = Buffer.from(await response.arrayBuffer());
  return parseMultipart(body, response.headers.get('content-type')).map((part) => [
    part.name,
    part.filename,
    part.data.toString('base64'),
  ]);
}

/** Form encoding writes every line break in a text value as CR LF. */
const asSent = (text: string) => text.replace(/\r\n|\r|\n/g, '\r\n');
const base64 = (text: string) => Buffer.from(asSent(text)).toString('base64');

const text = fc.string({ unit: 'binary', maxLength: 20 });
// Browsers write '"', CR and LF in a file name as %22, %0D and %0A and leave a "%" as it is, so a
// name that already holds such a sequence cannot be told apart; the club server reads it the same.
const fileName = fc
  .string({ unit: 'binary', minLength: 1, maxLength: 16 })
  .filter((name) => !/%(22|0d|0a)/i.test(name));
const bytes = fc.uint8Array({ maxLength: 64 });
const file = fc
  .tuple(fileName, bytes)
  .map(([name, data]) => new File([data], name, { type: 'application/octet-stream' }));

const projectDraft: fc.Arbitrary<ProjectDraft> = fc.record({
  title: text,
  track: text,
  tech_category: text,
  award_level: text,
  year: fc.constantFrom('', '2024', '2026'),
  intro: text,
  tags: fc.array(
    text.map((tag) => tag.replace(/,/g, '')),
    { maxLength: 3 },
  ),
  granules: fc
    .subarray(GRANULE_KINDS.map(({ key }) => key))
    .chain((kinds) =>
      fc.tuple(
        ...kinds.map((kind) =>
          fc.record({ kind: fc.constant(kind), note: text, file: fc.option(file, { nil: null }) }),
        ),
      ),
    ),
});

async function bytesOf(value: File): Promise<string> {
  return Buffer.from(await value.arrayBuffer()).toString('base64');
}

describe('multipart bodies read back by the club server', () => {
  it('a new work arrives field by field, granule notes trimmed and files whole', async () => {
    await fc.assert(
      fc.asyncProperty(projectDraft, async (draft) => {
        const expected: [string, string | undefined, string][] = [
          ['title', undefined, base64(draft.title)],
        ];
        for (const field of ['track', 'tech_category', 'award_level', 'year', 'intro'] as const) {
          if (draft[field] !== '') expected.push([field, undefined, base64(draft[field])]);
        }
        if (draft.tags.length > 0) expected.push(['tags', undefined, base64(draft.tags.join(','))]);
        for (const { key } of GRANULE_KINDS) {
          const granule = draft.granules.find((entry) => entry.kind === key);
          if (!granule) continue;
          const note = granule.note.replace(/^\p{White_Space}+|\p{White_Space}+$/gu, '');
          if (note !== '') expected.push([`granule_${key}`, undefined, base64(note)]);
          if (granule.file) {
            expected.push([`file_${key}`, granule.file.name, await bytesOf(granule.file)]);
          }
        }
        expect(await readBack(projectDraftForm(draft))).toEqual(expected);
      }),
      { numRuns: 60 },
    );
  });

  it('a points claim arrives with its rule, text, points and every proof file in order', async () => {
    const claimDraft: fc.Arbitrary<ClaimDraft> = fc.record({
      rule_id: fc.option(fc.nat(), { nil: null }),
      description: text,
      points_claimed: fc.option(fc.double({ min: -100, max: 100, noNaN: true }), { nil: null }),
      files: fc.array(file, { maxLength: 3 }),
    });
    await fc.assert(
      fc.asyncProperty(claimDraft, async (draft) => {
        const parts = await readBack(claimDraftForm(draft));
        const expected: [string, string | undefined, string][] = [];
        if (draft.rule_id !== null)
          expected.push(['rule_id', undefined, base64(String(draft.rule_id))]);
        if (draft.description !== '') {
          expected.push(['description', undefined, base64(draft.description)]);
        }
        if (draft.points_claimed !== null) {
          expected.push(['points_claimed', undefined, base64(decimalText(draft.points_claimed))]);
          const read = Number(Buffer.from(parts[expected.length - 1][2], 'base64').toString());
          // The same number of points; minus zero arrives as the zero it is.
          expect(read === draft.points_claimed, `${read} for ${draft.points_claimed}`).toBe(true);
        }
        for (const proof of draft.files) expected.push(['files', proof.name, await bytesOf(proof)]);
        expect(parts).toEqual(expected);
      }),
      {
        numRuns: 60,
        examples: [[{ rule_id: null, description: '', points_claimed: -0, files: [] }]],
      },
    );
  });
});
