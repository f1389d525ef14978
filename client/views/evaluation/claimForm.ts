import { useEffect, useRef, useState } from 'preact/hooks';
import { describeError } from '../../core/api-client';
import { trimText } from '../../core/format';
import type { EvaluationRule } from '../../core/records';
import { submitClaim } from '../../core/api/evaluation-claims';
import type { PageActions } from '../common/pageActions';
import { useUnsavedWork } from '../common/unsavedWork';
import {
  chooseProofs,
  claimHasInput,
  claimProblem,
  plainDecimal,
  typedNumber,
} from './evaluationRules';

/** A chosen proof image and the address of its local preview. */
export interface PickedProof {
  file: File;
  preview: string;
}

export interface ClaimFields {
  selectedRuleId: string;
  claimedPoints: string;
  description: string;
}

const EMPTY_FIELDS: ClaimFields = { selectedRuleId: '', claimedPoints: '', description: '' };

export type ClaimForm = ReturnType<typeof useClaimForm>;

function releasePreviews(proofs: readonly PickedProof[]) {
  proofs.forEach((proof) => URL.revokeObjectURL(proof.preview));
}

/**
 * The claim form's state and rules. The view holds it, so that what was typed and chosen survives
 * a change among its tabs; previews still chosen when the view goes are released with it.
 */
export function useClaimForm(
  activeRules: readonly EvaluationRule[],
  actions: PageActions,
  onSubmitted: () => void,
) {
  const [fields, setFields] = useState(EMPTY_FIELDS);
  const [proofs, setProofs] = useState<PickedProof[]>([]);
  const [submitError, setSubmitError] = useState('');
  // A claim begun is never dropped unasked by another tab or by signing out.
  useUnsavedWork(claimHasInput(fields, proofs.length));
  const selectedRule = activeRules.find((rule) => String(rule.id) === fields.selectedRuleId);

  const heldProofs = useRef(proofs);
  heldProofs.current = proofs;
  useEffect(() => () => releasePreviews(heldProofs.current), []);

  /** Choosing a rule proposes its points; the empty choice empties them. */
  function chooseRule(id: string) {
    const rule = activeRules.find((candidate) => String(candidate.id) === id);
    setFields((current) => ({
      ...current,
      selectedRuleId: id,
      claimedPoints: rule ? plainDecimal(rule.points) : '',
    }));
  }

  const edit = (patch: Partial<ClaimFields>) => setFields((current) => ({ ...current, ...patch }));

  function addProofs(files: File[]) {
    const { accepted, rejections } = chooseProofs(proofs.length, files);
    const added = accepted.map((file) => ({ file, preview: URL.createObjectURL(file) }));
    setProofs([...proofs, ...added]);
    setSubmitError(rejections.join('；'));
  }

  function removeProof(index: number) {
    releasePreviews([proofs[index]]);
    setProofs(proofs.filter((_, at) => at !== index));
  }

  const submit = () =>
    actions.run(async () => {
      setSubmitError('');
      const problem = claimProblem(selectedRule, proofs.length, fields.claimedPoints);
      if (problem !== '' || !selectedRule) {
        setSubmitError(problem);
        return;
      }
      try {
        await submitClaim({
          rule_id: selectedRule.id,
          description: trimText(fields.description),
          points_claimed: typedNumber(fields.claimedPoints),
          files: proofs.map((proof) => proof.file),
        });
      } catch (failure) {
        setSubmitError(describeError(failure, '提交失败，请稍后重试'));
        return;
      }
      releasePreviews(proofs);
      setProofs([]);
      setFields(EMPTY_FIELDS);
      actions.toast('已提交，等待辅导员审核');
      onSubmitted();
    });

  return {
    activeRules,
    fields,
    selectedRule,
    proofs,
    submitError,
    chooseRule,
    edit,
    addProofs,
    removeProof,
    submit,
  };
}
