// The club server's privacy page, opened from the login card.
import { bytes } from '../http/reply.js';

function privacyPage(ctx) {
  const club = ctx.state.settings.club_name;
  const html = `<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>${escapeHtml(club)} · 隐私政策</title></head>
<body style="font-family: sans-serif; max-width: 720px; margin: 40px auto; line-height: 1.7">
<h1>隐私政策</h1>
<p>${escapeHtml(club)} 知识平台只收集提供服务所必需的信息：用户名、学号（选填）、你上传的作品与证明材料，以及下载记录。</p>
<p>下载的附件会带有你的用户名与下载时间的水印，下载记录仅管理员可见，用于保护作者的劳动成果。</p>
<p>我们不会向社团以外的任何人提供你的信息。如需删除账号或数据，请联系社团管理员。</p>
</body></html>`;
  return bytes(Buffer.from(html, 'utf8'), { 'Content-Type': 'text/html; charset=utf-8' });
}

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (ch) => `&#${ch.charCodeAt(0)};`);
}

export const privacyRoutes = [['GET', '/privacy', privacyPage]];
