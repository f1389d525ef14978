// @vitest-environment node
// The download's file name from the server's Content-Disposition header to the name the save
// dialog suggests, over any name: the header is written by the club-server double's own encoder.
import fc from 'fast-check';
import { parseContentDisposition, safeFileName } from './api-client';
import { trimText } from './format';

type Encoder = (fileName: string, type?: string) => string;
let contentDisposition: Encoder;

beforeAll(async () => {
  const encoderPath = new URL('../../devserver/lib/http/content-disposition.js', import.meta.url)
    .href;
  ({ contentDisposition } = (await import(/* @vite-ignore */ encoderPath)) as {
    contentDisposition: Encoder;
  });
});

const NAME_PIECES = fc.constantFrom(
  ';',
  '"',
  '\\',
  '%',
  '%2',
  "''",
  ' ',
  '\u3000',
  '.',
  '/',
  '..\\',
  '\u202e',
  '\u0000',
  '\n',
  'filename=x',
  '报告',
  '🎉',
);
const names = fc
  .array(fc.oneof(fc.string({ unit: 'binary', maxLength: 6 }), NAME_PIECES), { maxLength: 6 })
  .map((pieces) => pieces.join(''));

describe('parseContentDisposition', () => {
  it('reads back the name the server sent, up to white space at its ends', () => {
    fc.assert(
      fc.property(names, fc.constantFrom('attachment', 'inline'), (name, type) => {
        const read = trimText(parseContentDisposition(contentDisposition(name, type)));
        const trimmed = trimText(name);
        if (trimmed === '') expect(['', 'download']).toContain(read);
        else expect(read).toBe(trimmed);
      }),
      { numRuns: 500 },
    );
  });

  it('answers any header with a name and never throws', () => {
    fc.assert(
      fc.property(
        fc.oneof(
          fc.string(),
          names.map((name) => `attachment; filename=${name}`),
        ),
        (header) => {
          expect(typeof parseContentDisposition(header)).toBe('string');
        },
      ),
    );
  });
});

describe('safeFileName', () => {
  it('is a bare, visible, non-hidden, non-empty name, and the same when applied again', () => {
    fc.assert(
      fc.property(names, (name) => {
        const safe = safeFileName(name);
        expect(safe).not.toBe('');
        expect(safe).not.toMatch(/[\\/\p{Cc}\p{Bidi_Control}]/u);
        expect(safe).not.toMatch(/^[.\p{White_Space}]|\p{White_Space}$/u);
        expect(safeFileName(safe)).toBe(safe);
      }),
      { numRuns: 500 },
    );
  });

  it('suggests the same name whether it went through a header or not', () => {
    fc.assert(
      fc.property(names, (name) => {
        const viaHeader = safeFileName(parseContentDisposition(contentDisposition(name)));
        expect(viaHeader).toBe(safeFileName(name));
      }),
      // A name with nothing before its extension used to lose itself to the plain fallback.
      { numRuns: 500, examples: [[' .'], [' . ']] },
    );
  });
});
