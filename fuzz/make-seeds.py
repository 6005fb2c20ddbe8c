#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under fuzz/corpus/ from small hand-made inputs and the
first rows of the shipped tables. Run again after the tables' layout changes."""
import json
import os
import sqlite3
import sys

here = os.path.dirname(os.path.abspath(__file__))
cfg = os.path.join(here, '..', 'assets', 'Cfg')
out = os.path.join(here, 'corpus')


def table(name):
    with open(os.path.join(cfg, name + '.json'), encoding='utf-8') as f:
        return json.load(f)


def dump(rows):
    return json.dumps(rows, ensure_ascii=False, separators=(',', ':'))


def write(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode('utf-8')
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


lan = 'Language/English/'
names = ['路段总配置表', 'CurveObjCfg/路段物体配置表1', 'CurveObjCfg/路段物体配置表2', '关卡配置表',
         '路段弯曲配置表', lan + '界面文字配置表', lan + '商品2', lan + '关卡名称', lan + '国家', lan + '内购商品']
tables = {n: table(n) for n in names}

# json
for i, doc in enumerate(['{}', '[]', '{"a":[1,2.5,"x",null,true]}', '"\\u00e9\\ud83d\\ude00"', '[[[[]]]]']):
    write('fuzz_json', f'seed{i}', doc)

# cfg_lists
for i, text in enumerate(['30%40%30', '(1,3)%(2,4)%(3,2)', '(5,2,3.5)%(3,4,2)', '-2147483648', '1e3',
                          '.5', ' 12 ', '(0,0,0)', '-2,1']):
    write('fuzz_cfg_lists', f'seed{i}', text)

# cfg_rows: the first rows of each table, one file each
for i, n in enumerate(names):
    write('fuzz_cfg_rows', f'seed{i}', dump(tables[n][0]))
write('fuzz_cfg_rows', 'seed-table', dump(tables['关卡配置表'][:3]))

# cfg_folder: a small consistent folder (difficulty 1 = segments 1 and 2, one level)
small = dict(tables)
small['路段总配置表'] = [{'ID': '1', 'StartCfgID': '1', 'EndCfgID': '2'}]
small['关卡配置表'] = [dict(tables['关卡配置表'][0], SmallRoadList='(1,2)', EndPoint='340.0', DoorPos='370.0')]
small['路段弯曲配置表'] = tables['路段弯曲配置表'][:2]
small[lan + '关卡名称'] = tables[lan + '关卡名称'][:1]
write('fuzz_cfg_folder', 'seed-small', '\n===\n'.join(dump(small[n]) for n in names))
write('fuzz_cfg_folder', 'seed-shipped-rows', '\n===\n'.join(dump(tables[n][:4]) for n in names))

# server replies
for i, text in enumerate([
        '{"uid":"u","strKey":"Gold","strValue":"","intValue":120,"floatValue":0.0,"gameid":1,"result":0}',
        '{"result":1}', '{"result":0}',
        '{"countryId":101,"rank":3,"tickets":55,"updateStatus":1,"result":0}',
        '{"countryTickets":"[{\\"Country\\":101,\\"Rank\\":1,\\"Tickets\\":9,\\"UpdateStatus\\":0}]"}']):
    write('fuzz_server_replies', f'seed{i}', text)

# web replies
for i, text in enumerate([
        '{"HasError":false,"ErrorCode":0,"Value":"x"}', '{"HasError":true,"ErrorCode":3}',
        '{"HasError":false,"Ranks":[{"CountryType":101,"Integral":50},{"CountryType":0,"Integral":1}]}',
        '{"HasError":false,"Ranks":null}']):
    write('fuzz_web_replies', f'seed{i}', text)

# native calls: the first byte picks the method
for i, (selector, arg) in enumerate([(0, 'user-42'), (1, 'reward-1'), (2, 'success'),
                                     (3, '{"action":"success"}'), (4, ''), (5, ''), (6, 'a@b.c')]):
    write('fuzz_native_calls', f'seed{i}', bytes([selector]) + arg.encode())
write('fuzz_native_calls', 'seed-named', b'\xffOnAppOpenShow\n')

# settings
write('fuzz_settings', 'seed0', json.dumps({'gameServer': {'ipPort': 'http://127.0.0.1:1', 'gameId': 2},
                                            'bridge.userIdDelaySeconds': 0.5, 'prefs': {'path': 'x'}}))
write('fuzz_settings', 'seed1', '{"webAccount":{"isTest":true}}')

# store file: a real store with one value of each kind
db = os.path.join(out, 'store.tmp')
if os.path.exists(db):
    os.remove(db)
con = sqlite3.connect(db)
con.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID')
con.executemany('INSERT INTO prefs VALUES (?,?,?)',
                [('isNewInstall', 0, 1), ('Gold', 0, 120), ('speed', 1, 2.5), ('UserName', 2, 'Ann')])
con.commit()
con.close()
with open(db, 'rb') as f:
    write('fuzz_store_file', 'seed-store', f.read())
os.remove(db)
write('fuzz_store_file', 'seed-text', 'not a store')
print('seeds written under', out, file=sys.stderr)
