import { formatPoints } from '../../core/format';
import type { EvaluationRule } from '../../core/records';
import { Field, PointsField } from '../common/Field';
import { Spinner } from '../common/Spinner';
import { DropHint, useFileDrop } from '../common/useFileDrop';
import type { ClaimForm } from './claimForm';
import { groupByCategory } from './evaluationRules';

const PROOF_TYPES = 'image/png,image/jpeg,image/webp,image/bmp,image/gif';

/** The claim form: rule, points, description and proof images. */
export function SubmitTab({ claim, busy }: { claim: ClaimForm; busy: boolean }) {
  const { activeRules, fields: form, selectedRule, proofs, submitError } = claim;
  const drop = useFileDrop(claim.addProofs);
  return (
    <section class="profile-section">
      <div class="zc-form">
        <Field
          label="细则条目"
          control={(id) => (
            <select
              id={id}
              value={form.selectedRuleId}
              onChange={(event) => claim.chooseRule(event.currentTarget.value)}
            >
              <option value="">请选择对应的综测细则条目</option>
              {groupByCategory(activeRules).map((group) => (
                <optgroup key={group.category} label={group.category}>
                  {group.rules.map((rule) => (
                    <option key={rule.id} value={String(rule.id)}>
                      {`${rule.name}（+${formatPoints(rule.points)} 分）`}
                    </option>
                  ))}
                </optgroup>
              ))}
            </select>
          )}
        />
        {selectedRule && <p class="zc-rule-hint">{ruleHint(selectedRule)}</p>}
        <PointsField
          label="申报分值（选填，辅导员最终核定）"
          placeholder="默认取细则基准分值"
          value={form.claimedPoints}
          onInput={(claimedPoints) => claim.edit({ claimedPoints })}
        />
        <Field
          label="补充说明（选填）"
          control={(id) => (
            <textarea
              id={id}
              rows={3}
              maxLength={500}
              placeholder="如：获奖时间、颁发单位、团队排名等帮助审核的信息"
              value={form.description}
              onInput={(event) => claim.edit({ description: event.currentTarget.value })}
            />
          )}
        />
        <div class={drop.over ? 'field drop-over' : 'field'} {...drop.handlers}>
          <label class="field-label" for="zc-proof-files">
            证明材料图片（必填，1~6 张，单张 ≤10MB）
          </label>
          <input
            id="zc-proof-files"
            type="file"
            multiple
            accept={PROOF_TYPES}
            onChange={(event) => {
              const chooser = event.currentTarget;
              const files = Array.from(chooser.files ?? []);
              // Reset, so that choosing the same file again is a new choice.
              chooser.value = '';
              claim.addProofs(files);
            }}
          />
          {proofs.length > 0 && (
            <div class="zc-thumbs">
              {proofs.map((proof, index) => (
                <button
                  key={proof.preview}
                  type="button"
                  class="zc-thumb"
                  title={proof.file.name}
                  aria-label={`移除 ${proof.file.name}`}
                  onClick={() => claim.removeProof(index)}
                >
                  <img src={proof.preview} alt="" />
                  <span class="zc-thumb-del" aria-hidden="true">
                    ×
                  </span>
                </button>
              ))}
            </div>
          )}
          <p class="zc-upload-tip">支持 png/jpg/jpeg/webp/bmp/gif，点击缩略图可移除</p>
          {drop.over && <DropHint />}
        </div>
        {submitError !== '' && (
          <div class="alert alert-error" role="alert">
            {submitError}
          </div>
        )}
        <button
          type="button"
          class="btn-primary"
          disabled={busy}
          onClick={() => void claim.submit()}
        >
          {busy ? (
            <>
              <Spinner />
              提交中…
            </>
          ) : (
            '提交申报'
          )}
        </button>
      </div>
    </section>
  );
}

function ruleHint(rule: EvaluationRule): string {
  const extras = [rule.detail, rule.note].filter((text) => !!text).map((text) => ` · ${text}`);
  return `「${rule.name}」基准 +${formatPoints(rule.points)} 分${extras.join('')}`;
}
