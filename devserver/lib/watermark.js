// Marks a downloaded text file with a visible line naming who downloaded it and when. The line
// uses the file type's comment syntax where it has one, so code and tables still work; files
// that are not text pass unchanged.
import { extensionOf } from './http/media-types.js';

const LINE_STYLES = {
  md: { prefix: '> ', at: 'start' },
  txt: { prefix: '', at: 'start' },
  log: { prefix: '', at: 'start' },
  py: { prefix: '# ', at: 'start' },
  sh: { prefix: '# ', at: 'start' },
  yaml: { prefix: '# ', at: 'start' },
  yml: { prefix: '# ', at: 'start' },
  ini: { prefix: '; ', at: 'start' },
  c: { prefix: '// ', at: 'start' },
  h: { prefix: '// ', at: 'start' },
  cpp: { prefix: '// ', at: 'start' },
  hpp: { prefix: '// ', at: 'start' },
  m: { prefix: '% ', at: 'start' },
  // A table keeps its header as the first row; the mark goes last.
  csv: { prefix: '# ', at: 'end' },
};

const UTF8_BOM = '\uFEFF';

// The club is in China: the stamp reads in Beijing time whatever the host's zone.
function beijingTime(date) {
  const shifted = new Date(date.getTime() + 8 * 3600 * 1000).toISOString();
  return `${shifted.slice(0, 10)} ${shifted.slice(11, 19)}`;
}

function watermarkLine(username, date) {
  return `【水印】本文件由 ${username} 于 ${beijingTime(date)}（北京时间）下载，仅限社团内部学习交流，请勿外传`;
}

export function applyWatermark(fileName, data, username, date) {
  const style = LINE_STYLES[extensionOf(fileName)];
  if (!style) return data;
  let text = data.toString('utf8');
  const bom = text.startsWith(UTF8_BOM) ? UTF8_BOM : '';
  text = text.slice(bom.length);
  const newline = text.includes('\r\n') ? '\r\n' : '\n';
  const line = `${style.prefix}${watermarkLine(username, date)}`;
  const marked =
    style.at === 'start'
      ? `${line}${newline}${newline}${text}`
      : `${text}${text === '' || text.endsWith(newline) ? '' : newline}${line}${newline}`;
  return Buffer.from(bom + marked, 'utf8');
}
