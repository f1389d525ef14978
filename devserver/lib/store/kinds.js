export const GRANULE_KINDS = ['structure', 'electro', 'algorithm', 'vision', 'bom', 'pitfalls'];

/** @type {Record<string, string>} The display label of each granule kind. */
export const GRANULE_LABELS = {
  structure: '机械结构',
  electro: '电控系统',
  algorithm: '算法代码',
  vision: '机器视觉',
  bom: '物料清单',
  pitfalls: '踩坑复盘',
};
