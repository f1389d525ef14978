import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseMultipart } from '../lib/http/multipart.js';

async function encode(form) {
  const response = new Response(form);
  return {
    body: Buffer.from(await response.arrayBuffer()),
    type: response.headers.get('content-type'),
  };
}

test('parts come back in order with their names, file names and bytes', async () => {
  const form = new FormData();
  form.append('title', '带 "引号" 的标题\r\n第二行');
  form.append('files', new Blob([Buffer.from([0, 13, 10, 45, 45])]), '证书 1.png');
  form.append('files', new Blob(['b']), 'a"b.jpg');
  form.append('tags', '视觉,底盘');
  const { body, type } = await encode(form);
  const parts = parseMultipart(body, type);
  assert.deepEqual(
    parts.map((p) => [p.name, p.filename, p.data.toString('latin1')]),
    [
      ['title', undefined, Buffer.from('带 "引号" 的标题\r\n第二行').toString('latin1')],
      ['files', '证书 1.png', '\0\r\n--'],
      ['files', 'a"b.jpg', 'b'],
      ['tags', undefined, Buffer.from('视觉,底盘').toString('latin1')],
    ],
  );
});

test('bodies that are not multipart are refused with 400', () => {
  const type = 'multipart/form-data; boundary=abc';
  const cases = [
    [Buffer.from('x'), 'application/json'],
    [Buffer.from('no boundary here'), type],
    [Buffer.from('--abc\r\nContent-Disposition: form-data; name="a"\r\n\r\nunterminated'), type],
  ];
  for (const [body, contentType] of cases) {
    assert.throws(
      () => parseMultipart(body, contentType),
      (error) => error.status === 400,
    );
  }
});
