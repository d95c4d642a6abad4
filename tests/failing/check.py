"""Runs, under ctest, a case that fails of each kind of test (a unit test, an
end-to-end script's case, a package script's case), beside one that passes
in the same run, with the properties that decide the verdict of the build
tree's own tests of that kind (WILL_FAIL, the pass, fail and skip
expressions, SKIP_RETURN_CODE), and fails unless ctest reports each of them
failed, and their passing twins passed. An end-to-end script that lists
cases but never reaches main() is one of the failing cases; a package script
that skips must be reported skipped.

Usage: check.py --tree BUILD_TREE --unit FIXTURE_PROGRAM
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
# The properties by which ctest turns a test's run into passed, failed or skipped.
VERDICT = ("WILL_FAIL", "PASS_REGULAR_EXPRESSION", "FAIL_REGULAR_EXPRESSION", "SKIP_RETURN_CODE",
           "SKIP_REGULAR_EXPRESSION")
KINDS = ("unit", "e2e", "package")


def verdict_properties(tree, folder):
    """For each kind, the distinct sets of verdict properties of the tree's
    tests of that label, as sorted (name, value) tuples. ctest reads them from
    a folder of its own that holds the tree as a subfolder: even a listing
    writes its LastTest.log, and the tree's must stay that of its test run."""
    os.mkdir(os.path.join(folder, "listing"))
    with open(os.path.join(folder, "listing", "CTestTestfile.cmake"), "w") as f:
        f.write("subdirs(%s)\n" % quoted(os.path.abspath(tree)))
    shown = subprocess.run(["ctest", "--test-dir", os.path.join(folder, "listing"), "--show-only=json-v1"],
                           check=True, stdout=subprocess.PIPE).stdout
    found = {kind: set() for kind in KINDS}
    for test in json.loads(shown)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if props.get("DISABLED"):
            continue
        for kind in set(props.get("LABELS", [])) & set(KINDS):
            found[kind].add(tuple(sorted((k, json.dumps(v)) for k, v in props.items() if k in VERDICT)))
    return found


def quoted(value):
    return "[==[%s]==]" % value


def cmake_value(value):
    """A property's value as set_tests_properties takes it: lists joined by ';'."""
    return ";".join(str(v) for v in value) if isinstance(value, list) else str(value)


def fixtures(args, folder):
    """(name, command, expected verdict) of every case, named KIND.N.WHAT."""
    python = sys.executable
    e2e = [python, os.path.join(HERE, "e2e.py"), "--clock", args.unit, "--assets", folder, "--data", folder,
           "--out", folder]
    # A run that fails runs the passing case too: one failure among passes
    # ("1 passed, 1 failed") must still fail the run.
    commands = {
        "unit": {"fails": [args.unit], "passes": [args.unit, "--gtest_filter=Failing.Passes"]},
        "e2e": {"fails": e2e, "passes": e2e + ["-k", "passes"],
                "no_ending": ["env", "FAILING_NO_ENDING=1"] + e2e},
        "package": {"fails": [python, os.path.join(HERE, "package.py"), "passes", "fails"],
                    "passes": [python, os.path.join(HERE, "package.py"), "passes"],
                    "skips": [python, os.path.join(HERE, "package.py"), "skips"]},
    }
    verdicts = {"passes": "passed", "skips": "skipped"}
    return {kind: [(what, command, verdicts.get(what, "failed")) for what, command in commands[kind].items()]
            for kind in KINDS}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--tree", required=True, help="the build tree whose tests' properties are copied")
    p.add_argument("--unit", required=True, help="the fixture unit test program")
    args = p.parse_args()
    args.unit = os.path.abspath(args.unit)

    with tempfile.TemporaryDirectory(prefix="clock-failing-") as folder:
        properties = verdict_properties(args.tree, folder)
        problems = ["the tree has no %s tests to take properties from" % k for k in KINDS if not properties[k]]
        expected, lines = {}, []
        cases = fixtures(args, folder)
        for kind in KINDS:
            for n, props in enumerate(sorted(properties[kind])):
                for what, command, verdict in cases[kind]:
                    name = "%s.%d.%s" % (kind, n, what)
                    expected[name] = (verdict, props)
                    lines.append("add_test(%s %s)" % (quoted(name), " ".join(quoted(c) for c in command)))
                    settings = [(k, cmake_value(json.loads(v))) for k, v in props] + [("TIMEOUT", "30")]
                    lines.append("set_tests_properties(%s PROPERTIES %s)"
                                 % (quoted(name), " ".join("%s %s" % (k, quoted(v)) for k, v in settings)))
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
            f.write("\n".join(lines) + "\n")
        junit = os.path.join(folder, "results.xml")
        run = subprocess.run(["ctest", "--test-dir", folder, "-j", "4", "--output-on-failure",
                              "--output-junit", junit], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        seen = {}
        for test in ElementTree.parse(junit).getroot().iter("testcase"):
            status = test.get("status")
            seen[test.get("name")] = ("skipped" if test.find("skipped") is not None or status == "notrun"
                                      else "failed" if status == "fail" else "passed" if status == "run"
                                      else status)
        for name, (verdict, props) in sorted(expected.items()):
            got = seen.get(name, "not reported")
            print("%-22s %-8s (expected %s) with %s" % (name, got, verdict, {k: json.loads(v) for k, v in props} or "no verdict properties"))
            if got != verdict:
                problems.append("ctest reported %s %s, not %s" % (name, got, verdict))
        if run.returncode == 0:
            problems.append("ctest ended with 0 over cases that fail")
        if problems:
            print(run.stdout.decode("utf-8", "replace"))
    for problem in problems:
        print("FAIL: " + problem)
    print("%d fixture cases, %d problems" % (len(expected), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
