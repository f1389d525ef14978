import { useId, useState } from 'preact/hooks';
import { DialogActions } from '../common/DialogActions';
import { Modal } from '../common/Modal';
import { Field } from '../common/Field';
import { isRuleDraftValid, RULE_CATEGORIES, type RuleDraft } from './evaluationRules';

type TextField = 'category' | 'name' | 'points' | 'detail' | 'note';

const FIELDS: readonly { key: TextField; label: string; placeholder: string }[] = [
  { key: 'category', label: '类别', placeholder: '如：学业学术' },
  { key: 'name', label: '条目名称', placeholder: '如：国家级一等奖' },
  { key: 'points', label: '加分分值', placeholder: '如：12' },
  { key: 'detail', label: '细则说明（选填）', placeholder: '如：以获奖证书为准' },
  { key: 'note', label: '备注（选填）', placeholder: '如：需提供证书扫描件' },
];

/** Creates or edits one rule on its own copy of `init`; nothing is kept after cancelling. */
export function RuleEditorDialog({
  init,
  busy,
  onCancel,
  onSave,
}: {
  init: RuleDraft;
  busy: boolean;
  onCancel: () => void;
  onSave: (draft: RuleDraft) => void;
}) {
  const [draft, setDraft] = useState(init);
  const suggestionsId = useId();
  const cancel = () => {
    if (!busy) onCancel();
  };
  return (
    <Modal title={draft.mode === 'create' ? '新增细则' : '编辑细则'} onCancel={cancel}>
      <div class="zc-rule-form">
        {FIELDS.map(({ key, label, placeholder }) => (
          <Field
            key={key}
            label={label}
            control={(id) => (
              <input
                id={id}
                type={key === 'points' ? 'number' : 'text'}
                {...(key === 'points' && { step: '0.5', min: '0', max: '100' })}
                list={key === 'category' ? suggestionsId : undefined}
                placeholder={placeholder}
                value={draft[key]}
                onInput={(event) => {
                  const value = event.currentTarget.value;
                  setDraft((current) => ({ ...current, [key]: value }));
                }}
              />
            )}
          />
        ))}
        <datalist id={suggestionsId}>
          {RULE_CATEGORIES.map((category) => (
            <option key={category} value={category} />
          ))}
        </datalist>
      </div>
      <DialogActions
        cancelDisabled={busy}
        onCancel={onCancel}
        confirm="保存"
        confirmDisabled={busy || !isRuleDraftValid(draft)}
        onConfirm={() => onSave(draft)}
      />
    </Modal>
  );
}
