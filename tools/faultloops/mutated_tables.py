#!/usr/bin/env python3
"""Mutated tables against rollway-sim check, plan and race.

Each case copies the shipped tables, damages one (a value set to an extreme or malformed text, a
key or row removed, rows repeated, bytes flipped, the file cut short, saved as UTF-16, replaced by
noise) and runs check, plan and race on it. A run may succeed or refuse (exit 0 or 1); a crash, a
sanitizer report, any other exit or no exit within the time-out is a failure.

    tools/faultloops/mutated_tables.py [--cases N] [--seed S] [--jobs J] [--timeout SECONDS]
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import tempfile

import common

CFG = os.path.join(common.ROOT, 'assets', 'Cfg')
TRACK_TABLES = ['关卡配置表', '路段总配置表', '路段弯曲配置表'] + [f'CurveObjCfg/路段物体配置表{n}' for n in (1, 2, 11, 21, 31)]
OTHER_TABLES = [f'Language/{lan}/{t}' for lan in ('English', 'Chinese', 'Japanese')
                for t in ('界面文字配置表', '商品2', '关卡名称', '国家', '内购商品')]
VALUES = ['', ' ', '-1', '0', '1', '2147483647', '-2147483648', '2147483648', '99999999999', '1e38', '3.5e38',
          '-1e38', 'nan', 'inf', '0x10', 'abc', '(', ')', '%', '%%', ',', '(1,2000000000)', '(2000000000,3,2.0)',
          '(1,2)%(2,-5)', '(,)', '(1)', '1e-45', '-0', '+5', '5 5', '\u00e9\u4e2d', '\U0001F600', 'x' * 5000]


def mutate(rng, folder):
    """Damages one table in folder; returns what was done."""
    table = rng.choice(TRACK_TABLES * 3 + OTHER_TABLES)
    path = os.path.join(folder, table + '.json')
    with open(path, 'rb') as f:
        raw = f.read()
    rows = json.loads(raw)
    kind = rng.randrange(12)
    data = None
    if kind <= 4 and rows:  # a value
        row = rng.choice(rows)
        key = rng.choice(list(row))
        value = rng.choice(VALUES) if rng.random() < 0.8 else str(rng.randint(-10**6, 10**6))
        row[key] = value
        what = f'{table}: {key} = {value[:40]!r}'
    elif kind == 5 and rows:
        row = rng.choice(rows)
        key = rng.choice(list(row))
        del row[key]
        what = f'{table}: key {key} removed'
    elif kind == 6 and rows:
        rows.pop(rng.randrange(len(rows)))
        what = f'{table}: a row removed'
    elif kind == 7 and rows:
        count = rng.choice([1, 10, 5000])
        rows.extend([dict(rng.choice(rows)) for _ in range(count)])
        what = f'{table}: {count} rows repeated'
    elif kind == 8 and rows:
        row = rng.choice(rows)
        key = rng.choice(list(row))
        row[key] = rng.choice([5, None, [], {}, True, 1.5])
        what = f'{table}: {key} not a string'
    elif kind == 9:
        data = bytearray(raw)
        for _ in range(rng.randint(1, 20)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        what = f'{table}: bytes flipped'
    elif kind == 10:
        data = raw[:rng.randrange(len(raw))]
        what = f'{table}: cut short'
    else:
        choice = rng.randrange(3)
        if choice == 0:
            data = raw.decode('utf-8').encode('utf-16')
            what = f'{table}: saved as UTF-16'
        elif choice == 1:
            data = bytes(rng.randrange(256) for _ in range(rng.randint(0, 4096)))
            what = f'{table}: noise'
        else:
            data = b'[' * 100000 + b']' * 100000
            what = f'{table}: nested deeply'
    if data is None:
        data = json.dumps(rows, ensure_ascii=False).encode('utf-8')
    with open(path, 'wb') as f:
        f.write(data)
    return what


def one_case(index, seed, timeout):
    rng = random.Random(seed * 1000003 + index)
    with tempfile.TemporaryDirectory(prefix='rollway-mutated-') as tmp:
        shutil.copytree(CFG, os.path.join(tmp, 'Cfg'))
        what = mutate(rng, os.path.join(tmp, 'Cfg'))
        level = str(rng.randint(1, 14))
        results = []
        for command in (['check'], ['plan', '--level', level], ['race', '--level', level]):
            outcome = common.run([common.SIM, '--assets', tmp, '--seed', str(index)] + command, timeout)
            results.append((f'case {index} ({what}) {" ".join(command)}', outcome.fault()))
        return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--cases', type=int, default=1000)
    parser.add_argument('--seed', type=int, default=19)
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--timeout', type=float, default=120.0)
    args = parser.parse_args()
    common.require(common.SIM)
    tally = common.Tally('mutated tables (check, plan, race)')
    cases = common.Tally('mutated tables (cases)')
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(one_case, i, args.seed, args.timeout) for i in range(args.cases)]
        for n, future in enumerate(concurrent.futures.as_completed(futures), 1):
            results = future.result()
            for what, fault in results:
                tally.add(what, fault)
            cases.add(results[0][0].split(')')[0] + ')', next((f for _, f in results if f), None))
            if n % 100 == 0:
                print(f'  {n} cases done', flush=True)
    cases.report()
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
