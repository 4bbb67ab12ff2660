#!/usr/bin/env python3
"""Writes assets/sc/sc_texts.tsv: the report texts of the 125 three-talent configurations.

    python3 assets/sc/make_sc_texts.py > assets/sc/sc_texts.tsv

The texts are ours, composed from the five-element relations of 天格, 人格 and 地格:
  生: 木生火, 火生土, 土生金, 金生水, 水生木;  克: 木克土, 土克水, 水克火, 火克金, 金克木.
Classes of the three effects (jx1, jx2, jx3):
  基础运 (人格 with 地格): 相生 either way or 比和 吉; 人克地 平; 地克人 凶.
  成功运 (人格 with 天格): 相生 either way or 比和 吉; 人克天 平; 天克人 凶.
  人际关系 (both pairs): no 克 吉; one 克 平; two 克 凶.
The configuration's own class (吉, 平, 凶) comes from ../numerology/sancai.tsv, and the texts agree
with it: a 平 configuration without a restraint (天人比和 with nothing feeding 人格) has 成功运 平; a
凶 configuration whose talents do not restrain one another grades no effect above 平 and says that
the relations are smooth but the configuration is not among the favourable ones.
Columns: title, yy, content, jcy, jx1, cgy, jx2, rjgx, jx3, xg. In content, {jx} stands for the
configuration's class, filled in when the table is built.
"""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

E = '木火土金水'
SHENG = {'木': '火', '火': '土', '土': '金', '金': '水', '水': '木'}
KE = {'木': '土', '土': '水', '水': '火', '火': '金', '金': '木'}
ORGAN = {'木': '肝胆', '火': '心脏与血脉', '土': '脾胃', '金': '肺与呼吸道', '水': '肾与泌尿'}
NATURE = {
    '木': '人格属木，性情仁厚温和，富有同情心与上进心，做事有条理，但有时优柔寡断。',
    '火': '人格属火，性情热情开朗，积极主动，富于感染力，但易急躁冲动。',
    '土': '人格属土，性情稳重诚实，重信守诺，能吃苦耐劳，但有时过于保守。',
    '金': '人格属金，性情刚毅果断，讲义气、重原则，意志坚定，但易固执己见。',
    '水': '人格属水，性情聪慧灵活，善于思考与变通，适应力强，但心思多变。',
}


def rel(a, b):
    """How a stands to b."""
    if a == b:
        return 'same'
    if SHENG[a] == b:
        return 'sheng'      # a 生 b
    if SHENG[b] == a:
        return 'shenged'    # b 生 a
    if KE[a] == b:
        return 'ke'         # a 克 b
    return 'keed'           # b 克 a


def min_grade(g):
    """A grade no better than 平."""
    return '凶' if g == '凶' else '平'


def verb(a, b):
    r = rel(a, b)
    return {'same': f'{a}{b}比和', 'sheng': f'{a}生{b}', 'shenged': f'{b}生{a}',
            'ke': f'{a}克{b}', 'keed': f'{b}克{a}'}[r]


def pair_phrase(upper, lower, a, b):
    """The relation of two neighbouring grids, named by position so no clause repeats."""
    r = rel(a, b)
    if r == 'same':
        return f'{upper[0]}{lower[0]}比和'
    if r == 'sheng':
        return f'{upper}生{lower}'
    if r == 'shenged':
        return f'{lower}生{upper}'
    if r == 'ke':
        return f'{upper}克{lower}'
    return f'{lower}克{upper}'


def classes():
    out = {}
    for line in (HERE.parent / 'numerology' / 'sancai.tsv').read_text(encoding='utf-8').splitlines():
        if line and not line.startswith('#'):
            title, cls = line.split('\t')
            out[title] = cls
    return out


CLASSES = classes()


def row(t, r, d):
    tr, rd = rel(t, r), rel(d, r)   # 天 to 人, 地 to 人
    jx2 = {'sheng': '吉', 'same': '吉', 'shenged': '吉', 'keed': '平', 'ke': '凶'}[tr]
    jx1 = {'sheng': '吉', 'same': '吉', 'shenged': '吉', 'keed': '平', 'ke': '凶'}[rd]
    kes = [p for p in (tr, rd) if p in ('ke', 'keed')]
    jx3 = ['吉', '平', '凶'][len(kes)]
    cls = CLASSES[t + r + d]
    smooth_but_unfavourable = cls == '凶' and not kes
    no_support = cls == '平' and not kes  # 天人比和 and 地格 does not feed 人格

    cgy = {
        'sheng': '天格生助人格，易得长辈与上司的提携，努力容易见到成效，成功之路较为顺畅。',
        'same': '天格与人格五行相同，同气相求，凭自身努力可以稳步走向成功。',
        'shenged': '人格生天格，敬重尊长、乐于付出，能以勤恳赢得上级的信任，成功稳步到来。',
        'keed': '人格克天格，好胜心强，不甘居于人后，成功主要靠自己奋斗，与上级之间易有分歧。',
        'ke': '天格克制人格，常感受到来自上级或环境的压力，所谋多有阻碍，成功不易。',
    }[tr]
    jcy = {
        'sheng': '地格生扶人格，根基稳固，能得家庭与部属的助力，身心安定，发展顺利。',
        'same': '人格与地格五行相同，基础平稳，境遇安定，只是有时失于保守。',
        'shenged': '人格生地格，关爱家庭与晚辈，家庭和睦，基础安定，只是自身付出较多。',
        'keed': '人格克地格，能掌控局面，但与晚辈、部属易有摩擦，基础时有动摇。',
        'ke': '地格克制人格，根基不稳，易受环境与身边琐事拖累，生活多有变动，须防身心劳损。',
    }[rd]
    if not kes:
        rjgx = '三才之间没有相克，待人和顺，与长辈、同辈和晚辈都能相处融洽，人际关系良好。'
    elif len(kes) == 2:
        rjgx = '与上、与下皆有相克，人际关系较为紧张，容易受到误解，宜以宽容谦和之心待人。'
    elif tr in ('ke', 'keed'):
        rjgx = '与尊长、上级之间易有分歧，与晚辈和身边的人相处尚好，宜多沟通、尊重长者意见。'
    else:
        rjgx = '与长辈、上级相处尚好，与晚辈、部属或家人之间易生摩擦，宜多体谅、少苛求。'

    if no_support:
        jx2 = '平'
        cgy = '天格与人格五行相同，同气而无生扶，成功须靠自身长期积累，进展较缓。'
    if smooth_but_unfavourable:
        capped = '但此配置不在传统的吉配之列，此项只作平论。'
        jx1, jx2, jx3 = (min_grade(x) for x in (jx1, jx2, jx3))
        jcy, cgy, rjgx = (x[:-1] + '；' + capped for x in (jcy, cgy, rjgx))

    xg = NATURE[r]
    if tr == 'ke':
        xg += '受天格所克，常有压抑之感，宜培养自信。'
    elif tr == 'keed':
        xg += '克制天格，个性要强，宜学会尊重与包容。'
    if rd == 'ke':
        xg += '受地格所克，易为琐事烦心，宜保持心境平和。'
    elif rd == 'keed':
        xg += '克制地格，对人要求较严，宜多些宽厚。'
    if not kes and 'sheng' in (tr, rd):
        xg += '三才相生，心态积极，性情安定。'

    yy = f'天格{t}、人格{r}、地格{d}：{pair_phrase("天格", "人格", t, r)}，{pair_phrase("人格", "地格", r, d)}，'
    if smooth_but_unfavourable:
        yy += '各格之间虽无相克，但不在传统的吉配之列，属凶配，宜以五格数理补足。'
    elif no_support:
        yy += '天人同气而地格不来生扶，吉凶参半，成功须靠自身积累。'
    else:
        yy += {0: '上下和顺，', 1: '一处相克，', 2: '上下相克，'}[len(kes)]
        if cls == '吉' and kes:
            yy = yy[:-len('一处相克，')] + '人格得天格生扶而能制地格，'
        yy += {('吉', '吉'): '根基稳固而成功顺畅', ('吉', '平'): '成功有望而根基稍弱',
               ('吉', '凶'): '虽有助力而根基不稳', ('平', '吉'): '根基稳固而成功较迟',
               ('平', '平'): '凡事须靠自身努力', ('平', '凶'): '根基不稳，须防变动',
               ('凶', '吉'): '根基稳固而成功受阻', ('凶', '平'): '成功受阻，基础一般',
               ('凶', '凶'): '成功与根基皆受阻'}[(jx2, jx1)]
        yy += {'吉': '，属吉配。', '平': '，吉凶参半。', '凶': '，属凶配。'}[cls]

    td = rel(t, d)
    tdtext = {'same': f'天格与地格同属{t}，首尾呼应，格局较为整齐。',
              'sheng': f'天格{t}生地格{d}，长辈的福荫可惠及晚辈与家庭。',
              'shenged': f'地格{d}生天格{t}，晚辈与家庭能为长辈增光添彩。',
              'ke': f'天格{t}克地格{d}，上与下之间时有隔阂，宜从中调和。',
              'keed': f'地格{d}克天格{t}，晚辈与长辈之间观念易有冲突，宜互相体谅。'}[td]
    if kes:
        weak = [r] if 'ke' in (tr, rd) else []
        if 'keed' in (tr, rd):
            weak += [t] if tr == 'keed' else []
            weak += [d] if rd == 'keed' else []
        organs = '、'.join(dict.fromkeys(ORGAN[x] for x in weak))
        health = f'传统五行之说以木应肝胆、火应心、土应脾胃、金应肺、水应肾；此配置中有相克，宜留意{organs}方面的保养，劳逸结合。'
    else:
        health = '三才之间没有相克，按传统五行之说身心较为安泰，保持规律作息即可。'
    career = {'sheng': '在有长辈提携的环境中发展最为有利，宜虚心求教、把握机会。',
              'same': '宜选择能够发挥自身所长的领域，稳扎稳打，积累实力。',
              'shenged': '宜在团队中踏实付出，以可靠赢得信任，事业渐进而有成。',
              'keed': '适合独立开创或承担需要魄力的工作，但要注意与上级协调。',
              'ke': '宜避开压力过大的环境，先求稳定、再求发展，不可急于求成。'}[tr]
    family = {'sheng': '家庭和睦，家人与晚辈能给予支持，家运平稳向上。',
              'same': '家庭生活平稳，彼此相处融洽，只是少些新意。',
              'shenged': '对家庭付出较多，需要注意自身的休息与调适。',
              'keed': '在家中居主导地位，宜多尊重家人的意见，以免生出隔阂。',
              'ke': '家中易有琐事烦扰，宜多沟通、少计较，共同营造安宁的家庭氛围。'}[rd]
    wealth = {0: '财运随努力而稳步增长，宜开源节流、积少成多。',
              1: '财运有起有落，宜量入为出，不宜冒险投资。',
              2: '财运波动较大，宜保守理财，防范意外支出。'}[len(kes)]
    points = [
        f'三才配置为天格{t}、人格{r}、地格{d}。天格代表祖上与长辈，人格代表自身，地格代表家庭与晚辈。',
        f'天格与人格：{pair_phrase("天格", "人格", t, r)}，' + {'sheng': '长辈与上级之气生扶自身。', 'same': '自身与长辈同气相连。',
                                    'shenged': '自身之气生扶长辈与上级。', 'keed': '自身之气克制长辈与上级之位。',
                                    'ke': '长辈与上级之位克制自身。'}[tr],
        f'人格与地格：{pair_phrase("人格", "地格", r, d)}，' + {'sheng': '家庭与晚辈之气生扶自身。', 'same': '自身与家庭同气相连。',
                                    'shenged': '自身之气生扶家庭与晚辈。', 'keed': '自身之气克制家庭与晚辈之位。',
                                    'ke': '家庭与晚辈之位克制自身。'}[rd],
        f'天格与地格：{tdtext}',
        NATURE[r],
        f'基础运：{jx1}。{jcy}',
        f'成功运：{jx2}。{cgy}',
        f'人际关系：{jx3}。{rjgx}',
        f'健康：{health}',
        f'事业：{career}',
        f'家庭与财运：{family}{wealth}',
        '总评：此配置在三才中属{jx}。三才只是姓名数理中的一个方面，宜与五格数理及本人的实际情况一同参考，不可执一而论。',
    ]
    nums = '一二三四五六七八九十'
    labels = [nums[i] if i < 10 else '十' + nums[i - 10] for i in range(12)]
    content = '<br>'.join(f'{labels[i]}、{p}' for i, p in enumerate(points)) + '<br>'
    return [t + r + d, yy, content, jcy, jx1, cgy, jx2, rjgx, jx3, xg]


out = sys.stdout
out.write('# 三才配置的文字（本项目按五行生克规则撰写）；由 make_sc_texts.py 生成\n')
for t in E:
    for r in E:
        for d in E:
            out.write('\t'.join(row(t, r, d)) + '\n')
