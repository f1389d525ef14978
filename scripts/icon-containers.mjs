// Wraps rendered PNG files into the two icon containers that packaging needs.
//   node icon-containers.mjs ico  <out.ico>  <png>...            each PNG square, 1..256 px
//   node icon-containers.mjs icns <out.icns> <type>=<png>...     e.g. ic07=icon-128.png
import { readFileSync, writeFileSync } from 'node:fs';

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function readPng(path) {
  const bytes = readFileSync(path);
  if (!bytes.subarray(0, 8).equals(PNG_SIGNATURE)) throw new Error(`${path} is not a PNG file`);
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const bitDepth = bytes[24];
  const colourType = bytes[25];
  if (width !== height || width < 1 || width > 256)
    throw new Error(`${path}: ${width}x${height} is not a square of at most 256 px`);
  if (bitDepth !== 8 || colourType !== 6) throw new Error(`${path} is not 8-bit RGBA`);
  return { bytes, size: width };
}

// ICO: 6-byte header, one 16-byte directory entry per image, then the PNG streams.
function ico(pngPaths) {
  const images = pngPaths.map(readPng);
  const header = Buffer.alloc(6);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length + 16 * images.length;
  const entries = images.map(({ bytes, size }) => {
    const entry = Buffer.alloc(16);
    entry[0] = size === 256 ? 0 : size;
    entry[1] = size === 256 ? 0 : size;
    entry.writeUInt16LE(1, 4);
    entry.writeUInt16LE(32, 6);
    entry.writeUInt32LE(bytes.length, 8);
    entry.writeUInt32LE(offset, 12);
    offset += bytes.length;
    return entry;
  });
  return Buffer.concat([header, ...entries, ...images.map((image) => image.bytes)]);
}

// ICNS: 'icns' + total length, then per image a four-letter type + element length + PNG stream (all big-endian).
function icns(typedPaths) {
  const elements = typedPaths.map((arg) => {
    const [type, path] = arg.split('=');
    if (!/^[a-z0-9]{4}$/.test(type) || !path) throw new Error(`expected <type>=<png>, got ${arg}`);
    const { bytes } = readPng(path);
    const head = Buffer.alloc(8);
    head.write(type, 0, 'latin1');
    head.writeUInt32BE(bytes.length + 8, 4);
    return Buffer.concat([head, bytes]);
  });
  const body = Buffer.concat(elements);
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'latin1');
  head.writeUInt32BE(body.length + 8, 4);
  return Buffer.concat([head, body]);
}

const [kind, out, ...inputs] = process.argv.slice(2);
const build = { ico, icns }[kind];
if (!build || !out || inputs.length === 0) {
  console.error('usage: icon-containers.mjs ico|icns <out> <inputs>...');
  process.exit(2);
}
writeFileSync(out, build(inputs));
