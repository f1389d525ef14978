import { noticesToAnnounce, type SeenNotices } from './notice-alerts';
import { aMessage } from '../test-support/records';

const notice = (id: number, title = `通知 ${id}`, body = `正文 ${id}`) =>
  aMessage({ id, title, body });

const seenOf = (...ids: number[]): SeenNotices => new Set(ids);

describe('noticesToAnnounce', () => {
  it.each([
    {
      case: 'the first inbox after signing in only learns what is there',
      seen: null,
      items: [notice(1), notice(2)],
      windowActive: false,
      alert: null,
      known: [1, 2],
    },
    {
      case: 'nothing new announces nothing',
      seen: seenOf(1, 2),
      items: [notice(1), notice(2)],
      windowActive: false,
      alert: null,
      known: [1, 2],
    },
    {
      case: 'one new notice is announced with its title and body',
      seen: seenOf(1),
      items: [notice(2, '周六集训', '早上九点实验室集合'), notice(1)],
      windowActive: false,
      alert: { title: '周六集训', body: '早上九点实验室集合' },
      known: [1, 2],
    },
    {
      case: 'several new notices make one notification',
      seen: seenOf(1),
      items: [notice(4, '丙'), notice(3, '乙'), notice(2, '甲'), notice(1)],
      windowActive: false,
      alert: { title: '你有 3 条新消息', body: '丙、乙、甲' },
      known: [1, 2, 3, 4],
    },
    {
      case: 'new notices while the window is active count as seen, unannounced',
      seen: seenOf(1),
      items: [notice(2), notice(1)],
      windowActive: true,
      alert: null,
      known: [1, 2],
    },
    {
      case: 'a new notice already read elsewhere is not announced',
      seen: seenOf(1),
      items: [{ ...notice(2), is_read: true }, notice(1)],
      windowActive: false,
      alert: null,
      known: [1, 2],
    },
    {
      case: 'a notice seen before and gone from the list is still known',
      seen: seenOf(1, 2),
      items: [notice(3, '新'), notice(1)],
      windowActive: false,
      alert: { title: '新', body: '正文 3' },
      known: [1, 2, 3],
    },
  ])('$case', ({ seen, items, windowActive, alert, known }) => {
    const answer = noticesToAnnounce(seen, { items, windowActive, signedIn: true });
    expect(answer.alert).toEqual(alert);
    expect([...(answer.seen ?? [])].sort()).toEqual(known);
  });

  it('announces nothing signed out and forgets what was seen, so the next sign-in starts over', () => {
    const signedOut = noticesToAnnounce(seenOf(1), {
      items: [notice(2), notice(1)],
      windowActive: false,
      signedIn: false,
    });
    expect(signedOut).toEqual({ seen: null, alert: null });

    const again = noticesToAnnounce(signedOut.seen, {
      items: [notice(3), notice(2), notice(1)],
      windowActive: false,
      signedIn: true,
    });
    expect(again.alert).toBeNull();
  });

  it('shortens the body to 120 characters on one line', () => {
    const long = `${'长'.repeat(100)}\n\n${'文'.repeat(100)}`;
    const { alert } = noticesToAnnounce(seenOf(), {
      items: [notice(1, '长通知', long)],
      windowActive: false,
      signedIn: true,
    });
    expect(Array.from(alert?.body ?? '')).toHaveLength(120);
    expect(alert?.body).toBe(`${'长'.repeat(100)} ${'文'.repeat(18)}…`);
  });
});
