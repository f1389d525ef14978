// Terms of a text for matching Chinese and mixed text without a dictionary: character bigrams of
// every run of Han characters (a lone character stands as itself) and lower-cased ASCII words.

const HAN_RUN = /\p{Script=Han}+/gu;
const ASCII_WORD = /[A-Za-z0-9][A-Za-z0-9+#._-]*/g;

// Question words that say nothing about the subject.
const STOP_TERMS = new Set([
  '怎么',
  '么做',
  '什么',
  '如何',
  '可以',
  '我们',
  '一个',
  '有没',
  '没有',
  '哪些',
  '有哪',
  '请问',
  '推荐',
  '一下',
  '是否',
  '应该',
  '需要',
  '这个',
  '那个',
  '的是',
  '作品',
  '参考',
]);

// Answers [{term, shown, run, index}] in order of appearance: `term` is what is compared, `shown`
// the words as typed; run/index let callers merge neighbours.
export function termsOf(text) {
  const terms = [];
  let run = 0;
  for (const match of text.matchAll(HAN_RUN)) {
    const chars = Array.from(match[0]);
    if (chars.length === 1) terms.push({ term: chars[0], shown: chars[0], run, index: 0 });
    for (let i = 0; i + 1 < chars.length; i += 1) {
      const pair = chars[i] + chars[i + 1];
      terms.push({ term: pair, shown: pair, run, index: i });
    }
    run += 1;
  }
  for (const match of text.matchAll(ASCII_WORD)) {
    const shown = match[0].replace(/[._-]+$/, '');
    terms.push({ term: shown.toLowerCase(), shown, run: run++, index: 0 });
  }
  return terms.filter((t) => t.term !== '' && !STOP_TERMS.has(t.term));
}

export function termSet(text) {
  return new Set(termsOf(text).map((t) => t.term));
}

// Joins matched neighbouring bigrams back into the words the asker typed: 装甲 + 甲板 → 装甲板.
export function matchedPhrases(terms, matched) {
  const phrases = [];
  let current = null;
  for (const t of terms) {
    if (!matched.has(t.term)) {
      current = null;
      continue;
    }
    if (current && current.run === t.run && current.lastIndex + 1 === t.index) {
      current.text += Array.from(t.term).slice(1).join('');
      current.lastIndex = t.index;
    } else {
      current = { text: t.shown, run: t.run, lastIndex: t.index };
      phrases.push(current);
    }
  }
  return [...new Set(phrases.map((p) => p.text))];
}
