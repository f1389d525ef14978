// Reads the pixels of a PNG, as WebDriver screenshots come: 8 bits per sample, RGB or RGBA, not
// interlaced. Enough to look at one pixel without an image library.
import { crc32, deflateSync, inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 2: 3, 6: 4 };

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes each row's filter; `filtered` holds a filter byte before every row.
function unfilter(filtered, height, stride, channels) {
  const pixels = Buffer.alloc(height * stride);
  for (let row = 0; row < height; row++) {
    const filter = filtered[row * (stride + 1)];
    const source = row * (stride + 1) + 1;
    const target = row * stride;
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[target + i - channels] : 0;
      const up = row > 0 ? pixels[target - stride + i] : 0;
      const upLeft = row > 0 && i >= channels ? pixels[target - stride + i - channels] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predictor === undefined) throw new Error(`unknown PNG filter ${filter}`);
      pixels[target + i] = (filtered[source + i] + predictor) & 0xff;
    }
  }
  return pixels;
}

export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
  let header;
  const data = [];
  for (let offset = 8; offset < bytes.length;) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colourType: body[9],
        interlace: body[12],
      };
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const channels = CHANNELS[header?.colourType];
  if (!channels || header.depth !== 8 || header.interlace !== 0) {
    throw new Error(`unsupported PNG layout ${JSON.stringify(header)}`);
  }
  const { width, height } = header;
  const stride = width * channels;
  const pixels = unfilter(inflateSync(Buffer.concat(data)), height, stride, channels);
  return {
    width,
    height,
    // The colour at (x, y) as "#RRGGBB".
    colourAt(x, y) {
      const start = y * stride + x * channels;
      const hex = (value) => value.toString(16).padStart(2, '0').toUpperCase();
      return `#${hex(pixels[start])}${hex(pixels[start + 1])}${hex(pixels[start + 2])}`;
    },
  };
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const check = Buffer.alloc(4);
  check.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, check]);
}

// A valid 16 × 16 PNG of one colour, grown to exactly `size` bytes by a private ancillary chunk
// that every decoder skips: an image file of a chosen size that still shows.
export function paddedPng(size, [red, green, blue] = [176, 0, 32]) {
  const side = 16;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(side).fill([red, green, blue]).flat())]);
  const parts = [
    SIGNATURE,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(Array(side).fill(row)))),
    chunk('IEND', Buffer.alloc(0)),
  ];
  const unpadded = parts.reduce((total, part) => total + part.length, 0);
  const padding = size - unpadded - 12;
  if (padding < 0) throw new Error(`a PNG cannot be as small as ${size} bytes`);
  parts.splice(2, 0, chunk('paDd', Buffer.alloc(padding)));
  return Buffer.concat(parts);
}

// A black-and-white PNG of `side` × `side` pixels, one bit each and all zero: a file of tens of
// kilobytes that takes side² × 4 bytes once a browser decodes it (1.6 GB at 20000).
export function hugePng(side) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([1, 0, 0, 0, 0], 8);
  const rows = Buffer.alloc((Math.ceil(side / 8) + 1) * side);
  return Buffer.concat([
    SIGNATURE,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
