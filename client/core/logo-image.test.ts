import { pngHead } from '../test-support/images';
import { imageHead } from './logo-image';

const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(
    parts.flatMap((part) =>
      typeof part === 'string' ? [...part].map((c) => c.charCodeAt(0)) : part,
    ),
  );
const riff = (chunk: string, payload: number[]) =>
  bytes('RIFF', [0, 0, 0, 0], 'WEBP', chunk, [0, 0, 0, 0], payload, new Array(16).fill(0));

describe('imageHead', () => {
  it.each([
    ['a PNG', pngHead(20000, 20000), { type: 'image/png', width: 20000, height: 20000 }],
    [
      'a GIF',
      bytes('GIF89a', [0x20, 0x4e, 0x10, 0x27]),
      { type: 'image/gif', width: 20000, height: 10000 },
    ],
    [
      'a lossy WebP',
      riff('VP8 ', [0, 0, 0, 0x9d, 0x01, 0x2a, 0x20, 0x4e, 0x10, 0x27]),
      { type: 'image/webp', width: 3616, height: 10000 },
    ],
    [
      'a lossless WebP',
      riff('VP8L', [0x2f, 0xff, 0xff, 0xff, 0x0f]),
      { type: 'image/webp', width: 16384, height: 16384 },
    ],
    [
      'an extended WebP',
      riff('VP8X', [0, 0, 0, 0, 0x1f, 0x4e, 0x00, 0x0f, 0x27, 0x00]),
      { type: 'image/webp', width: 20000, height: 10000 },
    ],
    [
      'a JPEG with a segment before its frame',
      bytes([0xff, 0xd8, 0xff, 0xe0, 0, 4, 1, 2, 0xff, 0xc2, 0, 11, 8, 0x4e, 0x20, 0x27, 0x10, 3]),
      { type: 'image/jpeg', width: 10000, height: 20000 },
    ],
    ['a PNG without its header chunk', pngHead(1, 1).subarray(0, 16), null],
    ['an SVG', bytes('<svg xmlns="http://www.w3.org/2000/svg"/>'), null],
    ['a JPEG cut before its frame', bytes([0xff, 0xd8, 0xff, 0xe0, 0, 200, 1, 2, 3, 4, 5]), null],
    ['nothing', new Uint8Array(0), null],
  ])('reads %s', (_, file, head) => {
    expect(imageHead(file)).toEqual(head);
  });
});
