"""What the figure scripts share: their usage line's form and a sandbox of their own."""

import argparse
import os
import re
import subprocess
import sys
import time


class UsageFormatter(argparse.RawDescriptionHelpFormatter):
    """Starts the usage with "Usage:", as the other scripts' does."""

    def add_usage(self, usage, actions, groups, prefix=None):
        super().add_usage(usage, actions, groups, "Usage: " if prefix is None else prefix)


def start_sandbox(build, folder):
    """The sandbox on a free port, answering every OTP with 123456, and its address once it listens."""
    log_path = os.path.join(folder, "sandbox.log")
    log = open(log_path, "w")
    sandbox = subprocess.Popen([os.path.join(build, "sandbox", "ekyc-sandbox"), "--port", "0", "--db",
                                os.path.join(folder, "sandbox.db"), "--fixed-otp", "123456"],
                               stdout=log, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        with open(log_path) as lines:
            for line in lines:
                match = re.match(r"^listening on (http://\S+/)$", line.strip())
                if match:
                    return sandbox, match.group(1)
        if sandbox.poll() is not None:
            break
        time.sleep(0.1)
    sandbox.kill()
    with open(log_path) as lines:
        sys.exit("the sandbox did not start:\n" + lines.read())
