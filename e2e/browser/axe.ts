import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { expect } from '@playwright/test';

/** A violation that a screen knowingly keeps: which rule, on which elements, and why. */
export interface AcceptedViolation {
  /** The axe rule id, e.g. "color-contrast". */
  rule: string;
  /** A CSS selector; a node of the violation is accepted when its element matches it. */
  selector: string;
  /** Why this is kept; an entry without a reason is refused. */
  reason: string;
}

/** Accepted on every screen. */
export const PRODUCT_EXCEPTIONS: readonly AcceptedViolation[] = [
  {
    rule: 'color-contrast',
    selector: '.award-badge',
    reason:
      'Award badges keep the look’s gold, silver and bronze grounds and the translucent dark ground on the cover colour; the award also reads in the card’s and the detail’s accessible text.',
  },
  {
    rule: 'color-contrast',
    selector: '.inbox-dot',
    reason:
      'The unread count keeps the look’s white on unread red; the count is also part of the inbox button’s accessible name.',
  },
  {
    rule: 'color-contrast',
    selector: '.status-badge',
    reason:
      'Status badges keep the look’s pending, approved and rejected colours; the status is also spelled out in words.',
  },
];

const axeSource = readFileSync(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

interface FoundViolation {
  rule: string;
  help: string;
  nodes: { target: string; html: string; summary: string }[];
}

/**
 * Runs axe-core on what the page shows now (all rules of the default set, plus the check that a
 * control's accessible name contains its visible text) and fails on every violation except those
 * in `PRODUCT_EXCEPTIONS` and `accepted`.
 */
export async function expectNoAxeViolations(
  page: Page,
  { accepted = [] }: { accepted?: readonly AcceptedViolation[] } = {},
): Promise<void> {
  const exceptions = [...PRODUCT_EXCEPTIONS, ...accepted];
  for (const exception of exceptions) {
    expect(
      exception.reason.trim(),
      `a reason for ${exception.rule} on ${exception.selector}`,
    ).not.toBe('');
  }
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  const found = await page.evaluate(async (accepting) => {
    const axe = (window as unknown as { axe: typeof import('axe-core') }).axe;
    // A dialog fading in blends its colours with the ground: judge the settled screen.
    await Promise.all(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished.catch(() => undefined)),
    );
    const result = await axe.run(document, {
      rules: { 'label-content-name-mismatch': { enabled: true } },
      resultTypes: ['violations'],
    });
    const isAccepted = (rule: string, target: string) => {
      const element = document.querySelector(target);
      return accepting.some(
        (exception) =>
          exception.rule === rule && element !== null && element.matches(exception.selector),
      );
    };
    return result.violations
      .map((violation) => ({
        rule: violation.id,
        help: violation.help,
        nodes: violation.nodes
          .map((node) => ({
            target: node.target.map(String).join(' '),
            html: node.html,
            summary: node.failureSummary ?? '',
          }))
          .filter((node) => !isAccepted(violation.id, node.target)),
      }))
      .filter((violation) => violation.nodes.length > 0);
  }, exceptions);
  expect(found.map(describeViolation), 'accessibility violations').toEqual([]);
}

function describeViolation(violation: FoundViolation): string {
  const nodes = violation.nodes.map(
    (node) => `  ${node.target}: ${node.html}\n    ${node.summary}`,
  );
  return `${violation.rule} (${violation.help})\n${nodes.join('\n')}`;
}
