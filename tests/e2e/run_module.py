"""Runs one end-to-end test module as ctest sees it.

Exit 0 when its tests passed, 1 when one failed, and 77 (ctest's skip code here) when
every one of them skipped, so that a machine without the tool a module needs (xterm,
luit, strace, Wine) says so instead of showing green.

    python3 run_module.py test_viewer
"""

import sys
import unittest

SKIPPED = 77


def outcome(result: unittest.TestResult) -> int:
    if not result.wasSuccessful():
        return 1
    # A module skipped as a whole (setUpModule) runs no test and reports one skip.
    if result.skipped and len(result.skipped) >= result.testsRun:
        return SKIPPED
    return 0 if result.testsRun else SKIPPED


def main(argv) -> int:
    if len(argv) != 1:
        print("usage: run_module.py MODULE", file=sys.stderr)
        return 2
    suite = unittest.defaultTestLoader.loadTestsFromName(argv[0])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    code = outcome(result)
    if code == SKIPPED:
        print(f"{argv[0]}: every test skipped")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
