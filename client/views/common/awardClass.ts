const AWARD_CLASSES: Readonly<Record<string, string>> = {
  一等奖: 'award-gold',
  二等奖: 'award-silver',
  三等奖: 'award-bronze',
};

/** The badge class of an award level; any level outside the three prizes is plain. */
export function awardClass(level: string | null | undefined): string {
  return (level && AWARD_CLASSES[level]) || 'award-plain';
}
