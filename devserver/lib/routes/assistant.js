// The assistant answers from the works library alone: it names the best-matching works and why.
import { currentUser } from '../auth/access.js';
import { json } from '../http/reply.js';
import { checkBody } from '../http/validation.js';
import { rankProjects } from '../assistant/ranking.js';

const MAX_QUESTION_CHARS = 2000;

function describeWork(project) {
  const facts = [project.award_level, project.track, project.year].filter(
    (v) => v !== null && v !== '',
  );
  return `《${project.title}》${facts.length ? `（${facts.join(' · ')}）` : ''}`;
}

function reasonFor(hit) {
  const phrases = hit.phrases
    .slice(0, 4)
    .map((p) => `「${p}」`)
    .join('');
  return `${hit.fields.join('、')}中提到${phrases}`;
}

function composeReply(question, hits) {
  if (hits.length === 0) {
    return [
      `作品库里暂时没有找到与「${question}」直接相关的作品。`,
      '可以换个说法，或者用赛道、技术方向等关键词再问一次，例如“视觉识别”“麦轮底盘”“PID 调参”。',
    ].join('\n');
  }
  const lines = ['根据社团作品库，下面这些作品可能对你有帮助：', ''];
  hits.forEach((hit, i) => {
    lines.push(`${i + 1}. ${describeWork(hit.project)}`);
    if (hit.project.intro) lines.push(`   ${hit.project.intro}`);
    lines.push(`   相关之处：${reasonFor(hit)}`);
  });
  lines.push('', '建议先读它们的「踩坑复盘」，再申请解锁下载附件，对照自己的方案逐项检查。');
  return lines.join('\n');
}

async function chat(ctx) {
  currentUser(ctx);
  const { message } = checkBody(await ctx.json(), {
    message: { type: 'string', required: true, trim: true, nonEmpty: true },
  });
  const question = Array.from(message).slice(0, MAX_QUESTION_CHARS).join('');
  const hits = rankProjects(ctx.state, question);
  return json({
    reply: composeReply(question, hits),
    references: hits.map((hit) => ({
      id: hit.project.id,
      title: hit.project.title,
      award_level: hit.project.award_level,
      reason: reasonFor(hit),
    })),
  });
}

export const assistantRoutes = [['POST', '/api/ai/chat', chat]];
