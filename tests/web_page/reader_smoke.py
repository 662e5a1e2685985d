"""The reader page, one file of at most 900,000 bytes that fetches nothing, opens the Linux
sample book picked in its file input and shows the book's first screen as text rows of
coloured runs; the wheel turns its page; Esc and Enter end in the report.

reader_smoke.py READER_PAGE LINUX_BOOK
"""

import os
import re
import shutil
import sys
import tempfile
import time

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--disable-gpu", "--window-size=1024,768",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def wait_for(driver, state, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if driver.execute_script("return document.body.dataset.lumeno") == state:
            return
        time.sleep(0.05)
    raise AssertionError(f"the page never became {state!r}: "
                         + driver.execute_script("return document.body.dataset.lumeno"))


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def main():
    page, book = sys.argv[1], sys.argv[2]
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("skipped: chromium or chromedriver is not installed")
        return SKIP
    check(os.path.getsize(page) <= 900_000, f"the reader page is {os.path.getsize(page)} bytes")
    profile = tempfile.mkdtemp(prefix="lumeno-web-smoke-")
    try:
        driver = browser(profile)
        try:
            driver.get("file://" + os.path.abspath(page))
            wait_for(driver, "reader")
            check("never runs a program" in driver.find_element(By.ID, "reader").text,
                  "the reader page says that it runs nothing")
            driver.find_element(By.ID, "book-file").send_keys(os.path.abspath(book))
            wait_for(driver, "running")
            rows = driver.find_elements(By.CSS_SELECTOR, "#screen > div")
            check(len(rows) == 25, f"{len(rows)} rows")
            text = [row.text for row in rows]
            check("Sample Book Lumeno - Contents" in text[2], text[2])
            check("[ F-1 = Help ]" in text[23], text[23])
            check(text[1].startswith("┌") and text[1].endswith("┐") and len(text[1]) == 80,
                  text[1])
            # Every run is one look of two PC colours; the status line is black on cyan.
            runs = driver.find_elements(By.CSS_SELECTOR, "#screen > div > span")
            check(all(re.fullmatch(r"f[0-9a-f] b[0-9a-f]", r.get_attribute("class"))
                      for r in runs), "a run without its two colours")
            status = driver.find_elements(By.CSS_SELECTOR, "#screen > div:nth-child(24) > span")
            check(any(s.get_attribute("class") == "f0 b3" and "F-1 = Help" in s.text
                      for s in status), "the status line's colours")
            check(driver.execute_script(
                "return performance.getEntriesByName('lumeno-first-screen').length") == 1,
                "the first screen's mark")
            fetched = driver.execute_script(
                "return performance.getEntriesByType('resource').map(e => e.name)")
            check(fetched == [], f"the page fetched {fetched}")

            # A notch of the wheel over the page turns it, and the window stays put.
            first_page = rows[4].text
            ActionChains(driver).scroll_from_origin(ScrollOrigin.from_element(rows[10]), 0,
                                                    100).perform()
            deadline = time.monotonic() + 5
            while rows[4].text == first_page and time.monotonic() < deadline:
                time.sleep(0.05)
            check(rows[4].text != first_page, "the wheel turned no page")
            check(driver.execute_script("return window.scrollY") == 0, "the page scrolled")

            ActionChains(driver).send_keys(Keys.ESCAPE).perform()
            time.sleep(0.3)
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            wait_for(driver, "report")
            report = driver.find_element(By.ID, "report").text
            check("Code V" in report, report)
            check(driver.find_element(By.ID, "again").is_displayed(), "no way to start again")
        finally:
            driver.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    print("the reader page showed the Linux sample book and its report")
    return 0


if __name__ == "__main__":
    sys.exit(main())
