import { WIZARD_STEPS } from './wizardRules';

export function WizardSteps({ current }: { current: number }) {
  return (
    <ol class="steps" aria-label="上传步骤">
      {WIZARD_STEPS.map((name, index) => {
        const state = index === current ? ' active' : index < current ? ' done' : '';
        return (
          <li
            class={`step${state}`}
            key={name}
            aria-current={index === current ? 'step' : undefined}
          >
            <span class="step-num">{index < current ? '✓' : index + 1}</span>
            <span class="step-name">{name}</span>
          </li>
        );
      })}
    </ol>
  );
}
