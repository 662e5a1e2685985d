"""Runs one module of the browser tests as CTest wants it: exit status 77 (skipped) when
every test in it was skipped, for want of selenium, Chromium, chromedriver or the page;
1 when one failed; 0 otherwise.

    python3 browser_run.py test_web_book
"""

import sys
import unittest

if __name__ == "__main__":
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if len(result.skipped) == result.testsRun else 0)
