"""What the fault loops share: where the tools are, how a run is judged, and a tally."""
import os
import signal
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
BUILD = os.environ.get('ROLLWAY_BUILD', os.path.join(ROOT, 'build', 'debug'))
SIM = os.path.join(BUILD, 'tools', 'rollway-sim')
SERVER = os.path.join(BUILD, 'server', 'rollway-server')

# A sanitizer's report must not pass for the tools' own exit 1.
SANITIZER_ENV = dict(os.environ,
                     ASAN_OPTIONS='exitcode=86:detect_leaks=1',
                     UBSAN_OPTIONS='halt_on_error=1:exitcode=87:print_stacktrace=1')

FAULT_MARKS = ('ERROR: AddressSanitizer', 'ERROR: LeakSanitizer', 'runtime error:', 'terminate called',
               'Segmentation fault', 'std::bad_alloc')


def require(path):
    if not os.path.exists(path):
        sys.exit(f'{path} is missing: build the debug preset first (cmake --build --preset debug)')


class Outcome:
    def __init__(self, code, out, err, seconds, timed_out):
        self.code, self.out, self.err, self.seconds, self.timed_out = code, out, err, seconds, timed_out

    def fault(self, ok_codes=(0, 1)):
        """None when the run ended as a run may end; otherwise what went wrong."""
        if self.timed_out:
            return f'hang (no exit after {self.seconds:.0f} s)'
        if self.code < 0:
            return f'killed by signal {-self.code}'
        for mark in FAULT_MARKS:
            if mark in self.err:
                return mark
        if self.code not in ok_codes:
            return f'exit {self.code}'
        return None


def run(args, timeout, env=None, stdin=None):
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env or SANITIZER_ENV,
                            stdin=subprocess.DEVNULL if stdin is None else stdin, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
        timed_out = False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        timed_out = True
    return Outcome(proc.returncode, out.decode('utf-8', 'replace'), err.decode('utf-8', 'replace'),
                   time.monotonic() - start, timed_out)


class Tally:
    def __init__(self, name):
        self.name, self.tried, self.failed, self.notes = name, 0, 0, []

    def add(self, what, fault):
        self.tried += 1
        if fault:
            self.failed += 1
            self.notes.append(f'{what}: {fault}')
            print(f'  FAILED {what}: {fault}', flush=True)

    def report(self):
        print(f'{self.name}: tried {self.tried}, failed {self.failed}', flush=True)
        return 0 if self.failed == 0 else 1
