#!/usr/bin/env python3
"""A full disk and a read-only store under rollway-sim boot against the reference server.

The data folder lives on a small tmpfs (mounting needs root). Full: the store is made by a complete
first run, then the disk is filled to the last byte. Read-only: the same, then the tmpfs is
remounted read-only. In both, ordinary runs and first runs (an empty folder on the same disk) must
exit 0 with the whole profile (ordinary runs also with the servers down, when it can only come from
the store), and the store must come out of every run intact, with the same values (and, read-only,
the same bytes).

    sudo tools/faultloops/disk_faults.py [--runs N]
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import tempfile

import common
import refserver
from refserver import PROFILE


def mount_tmpfs(path, size='2m'):
    os.makedirs(path, exist_ok=True)
    subprocess.run(['mount', '-t', 'tmpfs', '-o', f'size={size}', 'tmpfs', path], check=True)


def umount(path):
    subprocess.run(['umount', path], check=False)


def fill(path):
    """Writes until the disk has no byte left."""
    for name, chunk in (('filler', 65536), ('filler2', 1)):
        fd = os.open(os.path.join(path, name), os.O_WRONLY | os.O_CREAT)
        try:
            while True:
                os.write(fd, b'\0' * chunk)
        except OSError:
            pass
        finally:
            os.close(fd)


def digest(folder):
    h = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        full = os.path.join(folder, name)
        if os.path.isfile(full):
            with open(full, 'rb') as f:
                h.update(name.encode() + f.read())
    return h.hexdigest()


def boot_case(server, data_dir, expect_store, offline=False):
    args = server.boot_args(data_dir, 3)
    if offline:
        # No server to fall back on: the profile can only come from the store.
        args = [a.replace(server.game_url, 'http://127.0.0.1:9').replace(server.web_url, 'http://127.0.0.1:9')
                for a in args]
    outcome = common.run(args, 60)
    fault = outcome.fault(ok_codes=(0,))
    if fault:
        return fault
    try:
        report = json.loads(outcome.out)
    except ValueError:
        return f'no report: {outcome.out[:200]!r}'
    missing = [f'{k}: {report.get(k)} instead of {v}' for k, v in PROFILE.items() if report.get(k) != v]
    if missing:
        return 'profile ' + '; '.join(missing)
    if expect_store:
        values, _, integrity = read_only_values(data_dir)
        if integrity != 'ok':
            return f'store damaged: {integrity}'
        lost = [f'{k}: {values.get(k)} instead of {v}' for k, v in PROFILE.items() if values.get(k) != v]
        if lost:
            return 'store ' + '; '.join(lost)
    return None


def read_only_values(data_dir):
    # SQLite cannot open a write-ahead-log database on a full or read-only disk without its -shm
    # file; read a copy on another disk instead.
    copy = tempfile.mkdtemp(prefix='rollway-ro-copy-')
    try:
        for name in os.listdir(data_dir):
            shutil.copy(os.path.join(data_dir, name), copy)
        return refserver.store_values(copy)
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    if os.geteuid() != 0:
        raise SystemExit('disk_faults.py mounts a tmpfs: run it as root')
    tally = common.Tally('full disk and read-only store')
    folder = tempfile.mkdtemp(prefix='rollway-disk-')
    server = refserver.RefServer(folder)
    disk = os.path.join(folder, 'disk')
    try:
        for kind in ('full', 'read-only'):
            mount_tmpfs(disk)
            try:
                data_dir = os.path.join(disk, 'data')
                setup = boot_case(server, data_dir, expect_store=True)
                if setup:
                    tally.add(f'{kind}: the first run that makes the store', setup)
                os.makedirs(os.path.join(disk, 'empty'), exist_ok=True)
                if kind == 'full':
                    fill(disk)
                else:
                    subprocess.run(['mount', '-o', 'remount,ro', disk], check=True)
                before = digest(data_dir)
                for i in range(args.runs):
                    fault = boot_case(server, data_dir, expect_store=True)
                    if kind == 'read-only' and not fault and digest(data_dir) != before:
                        fault = 'the read-only store changed'
                    tally.add(f'{kind}: ordinary run {i}', fault)
                    fault = boot_case(server, data_dir, expect_store=True, offline=True)
                    tally.add(f'{kind}: ordinary run {i} with the servers down', fault)
                    fault = boot_case(server, os.path.join(disk, 'empty', f'first-{i}'), expect_store=False)
                    tally.add(f'{kind}: first run {i}', fault)
                print(f'  {kind}: {args.runs} ordinary runs, as many with the servers down, and {args.runs} '
                      'first runs', flush=True)
            finally:
                umount(disk)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
