#!/usr/bin/env python3
"""The requests one player's session makes of the servers: a start (boot), a race and a vote, through
a counting proxy in front of the reference server on 127.0.0.1. Prints the count per request and
profile key.

    tools/faultloops/session_requests.py [--sim PATH] [--level N]

--sim picks the rollway-sim binary (an older build gives the "before" count).
"""
import argparse
import collections
import tempfile

import common
import loopback
import refserver


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--sim', default=common.SIM)
    parser.add_argument('--level', type=int, default=1)
    args = parser.parse_args()
    common.require(args.sim)
    common.require(common.SERVER)
    counts = collections.Counter()

    def count(method, path, params):
        counts[(path, params.get('strKey', ''))] += 1
        return None

    with tempfile.TemporaryDirectory() as folder:
        server = refserver.RefServer(folder)
        game, web = loopback.Proxy(server.game_url, count), loopback.Proxy(server.web_url, count)
        try:
            data = folder + '/phone'
            base = server.boot_args(data, 4, game.url, web.url)
            base[0] = args.sim
            steps = {'start': base,
                     'race': base[:base.index('boot')] + ['race', '--level', str(args.level)],
                     'vote': base + ['--vote', '101:1']}
            for name, command in steps.items():
                before = sum(counts.values())
                outcome = common.run(command, 180, env=None)
                print(f'{name}: exit {outcome.code}, {sum(counts.values()) - before} requests', flush=True)
        finally:
            game.stop()
            web.stop()
            server.stop()
    for (path, key), n in sorted(counts.items(), key=lambda item: -item[1]):
        print(f'{n:6}  {path} {key}')
    print(f'{sum(counts.values()):6}  in all')


if __name__ == '__main__':
    main()
