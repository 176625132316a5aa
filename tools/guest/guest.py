#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guest that runs the 32-bit Wine tests where this machine runs no
32-bit programs: a Debian 12 guest (build-image.sh) booted by debvm-run
under qemu-system-x86_64, with no network, sharing one folder with this
machine.

  guest.py start RUNDIR        boots a guest that serves RUNDIR/share, and
                               waits until it does; builds the image first
                               if it is not built (or waits for its build)
  guest.py run RUNDIR ARG...   runs a command in that guest and ends with
                               its status; ARG may be in:FILE (copied onto
                               the guest's own disk), state:DIR (a folder
                               made there, brought back to DIR afterwards),
                               out:FILE (a file written there, brought back
                               to FILE) or test:FILE (a file of tests/, run
                               from a copy of tests/ in the guest)
  guest.py stop RUNDIR         stops that guest
  guest.py play ARG...         start, run and stop, for one command alone
  guest.py first-boot IMAGE SCRIPT
                               boots a new image writably to run SCRIPT
                               in it, with tests/'s scripts beside it
                               (build-image.sh), once more where that
                               failed

Where a guest cannot be had, start and run print "HARNESS FAILURE (guest):"
and end with status 1.
"""

import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
TESTS = HERE.parent.parent / "tests"
# How long a booting guest may take before it counts as not booting (it
# takes about half a minute), and how long the first boot may take (mostly
# wineboot --init, a few minutes under emulation).
BOOT_SECONDS = 600
FIRST_BOOT_SECONDS = 3600
# The guest's processors: two for each Wine test it runs at once (serve.sh),
# as many as this machine can give, for the six 32-bit Wine tests at most.
PROCESSORS = max(2, min(len(os.sched_getaffinity(0)), 12))


class HarnessFailure(Exception):
    pass


def guest_command(image, share, console, writable):
    """debvm-run boots the image: it reads the kernel and initial RAM disk
    out of it and gives the guest its disk (virtio), a random number source
    and a network card, which the image has no driver for. The options after
    "--" are those the tests need beyond that; qemu takes the last of each."""
    return [
        "debvm-run", "--image", str(image / "disk.img"), "--",
        # Emulated, as on a machine without KVM: where debvm-run finds KVM
        # it takes it, and under this machine's KVM the guest hangs before
        # its kernel prints a line. On a PC (i440FX), not debvm-run's q35:
        # with q35 this QEMU crashed (a segmentation fault) during the
        # guest's PCI scan in 3 of 29 boots on a busy machine, with a PC in
        # none of 24.
        "-machine", "type=pc,accel=tcg",
        # Without SMAP, which the emulator gets wrong at a return to user
        # mode (every Wine process dies in a guest kernel oops), and without
        # AVX and AVX2, whose masked moves it gets wrong (Qt's drawing faults
        # on a lane the move skips; a 32-bit Windows machine without AVX2
        # takes Qt's same fallback path).
        "-cpu", "max,-smap,-avx,-avx2",
        # Two processors and 3 GiB of memory for each Wine test it runs at
        # once, with half a GiB more for each processor past two (serve.sh).
        "-smp", str(PROCESSORS), "-m", str(3072 + 512 * (PROCESSORS - 2)),
        # debvm-run's kernel command line, and panic=1: a guest whose boot
        # or first process fails stops at once (-no-reboot), rather than
        # when it times out.
        "-append", "root=LABEL=debvm rw console=ttyS0 panic=1", "-no-reboot",
        # The folder the tests are handed over in (image-init.sh mounts it).
        "-virtfs", f"local,path={share},mount_tag=share,security_model=none,id=share",
        # The console into a file that a failure shows, and no monitor:
        # nothing reads from qemu or writes to it.
        "-serial", f"file:{console}", "-monitor", "none",
    ] + ([] if writable else [
        # The disk written to a throw-away layer, so that guests can run
        # from one image side by side.
        "-snapshot"])


def boot(image, share, console, writable, log):
    """Starts the guest, debvm-run and the qemu it starts, in a process
    group of their own, which kill() ends whole."""
    return subprocess.Popen(guest_command(image, share, console, writable),
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            start_new_session=True)


def kill(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def tail(path, lines=40):
    try:
        text = Path(path).read_text(errors="replace")
    except OSError:
        return f"(no {path})"
    return "\n".join(text.splitlines()[-lines:])


def runs_32bit_natively():
    """Whether this machine's kernel runs 32-bit programs (runs-32bit.sh)."""
    return subprocess.run(["sh", str(HERE / "runs-32bit.sh")], check=False).returncode == 0


def prune_other_images(image):
    """Removes the images beside IMAGE that a change of the guest's packages
    or scripts left behind, a few GiB each. One that is being built holds
    its lock and stays; a guest still running from one keeps its open disk."""
    for other in image.parent.iterdir():
        if other == image or not other.is_dir():
            continue
        with open(image.parent / f"{other.name.split('.')[0]}.lock", "a") as lock:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                continue
            shutil.rmtree(other, ignore_errors=True)


def image_folder():
    build = HERE / "build-image.sh"
    cached = subprocess.run(["sh", str(build), "--cached"], capture_output=True, text=True,
                            check=False)
    if cached.returncode == 0:
        image = Path(cached.stdout.strip())
        prune_other_images(image)
        return image
    print("guest: no finished guest image yet; building it, or waiting for the build "
          "that make test started", flush=True)
    began = time.time()
    built = subprocess.run(["sh", str(build)], stdout=subprocess.PIPE, text=True, check=False)
    if built.returncode != 0:
        raise HarnessFailure("the guest's image did not build (tools/guest/build-image.sh "
                             "says why above)")
    print(f"guest: image ready after {time.time() - began:.0f} s", flush=True)
    image = Path(built.stdout.strip())
    prune_other_images(image)
    return image


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie (a child of this process not yet waited for) has stopped.
    try:
        return Path(f"/proc/{pid}/stat").read_text().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def processor_seconds(pid):
    """The processor time (user and system) that process PID and its
    children (debvm-run's qemu) have used so far: a guest's is not counted
    among the times of the test that started it."""
    try:
        children = Path(f"/proc/{pid}/task/{pid}/children").read_text().split()
        fields = Path(f"/proc/{pid}/stat").read_text().split(")")[-1].split()
    except OSError:
        return 0.0
    own = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return own + sum(processor_seconds(int(child)) for child in children)


def guest_pid(rundir):
    try:
        return int((rundir / "qemu.pid").read_text())
    except (OSError, ValueError):
        return None


def start(rundir):
    if os.environ.get("TRUTHORDARE_WINE_GUEST", "1") != "1":
        print("guest: none started, the guest is switched off (TRUTHORDARE_WINE_GUEST=0)")
        return 0
    if runs_32bit_natively():
        print("guest: none needed, this machine runs 32-bit programs itself")
        return 0
    if not shutil.which("qemu-system-x86_64"):
        print("guest: none started, there is no qemu-system-x86_64 (package qemu-system-x86); "
              "the 32-bit Wine tests are skipped")
        return 0
    stop(rundir, quiet=True)
    image = image_folder()
    share = rundir / "share"
    shutil.rmtree(rundir, ignore_errors=True)
    (share / "jobs").mkdir(parents=True)
    shutil.copy(HERE / "serve.sh", share / "boot.sh")
    console = rundir / "console.log"
    began = time.time()
    with open(rundir / "qemu.log", "wb") as log:
        qemu = boot(image, share, console, False, log)
    (rundir / "qemu.pid").write_text(f"{qemu.pid}\n")
    while not (share / "ready").exists():
        if qemu.poll() is not None:
            raise HarnessFailure(f"the guest stopped while booting (status {qemu.returncode});"
                                 f" qemu said: {tail(rundir / 'qemu.log', 5)}\n"
                                 f"its console ({console}):\n{tail(console)}")
        if time.time() - began > BOOT_SECONDS:
            kill(qemu.pid)
            raise HarnessFailure(f"the guest did not boot within {BOOT_SECONDS} s; its console "
                                 f"({console}):\n{tail(console)}")
        time.sleep(0.2)
    print(f"guest: booted in {time.time() - began:.0f} s from {image}, serving {share}")
    return 0


def stop(rundir, quiet=False):
    pid = guest_pid(rundir)
    if pid is None:
        if not quiet:
            print("guest: none running")
        return 0
    share = rundir / "share"
    (rundir / "qemu.pid").unlink()
    if not alive(pid):
        if quiet:
            return 0
        raise HarnessFailure(f"the guest had stopped before it was told to; its console "
                             f"({rundir / 'console.log'}):\n{tail(rundir / 'console.log')}")
    used = processor_seconds(pid)
    (share / "stop").touch()
    deadline = time.time() + 60
    while alive(pid) and time.time() < deadline:
        time.sleep(0.2)
    if alive(pid):
        kill(pid)
        raise HarnessFailure("the guest did not power off when told to; it was killed")
    if not quiet:
        print(f"guest: stopped; {tail(share / 'boot.log', 1)}; qemu had used {used:.0f} s of "
              "processor time")
    return 0


def copy_in(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    if source.is_dir():
        shutil.copytree(source, target, symlinks=True)
    else:
        shutil.copy2(source, target)


def copy_tests(target):
    """The tests' scripts into TARGET, as they lie in tests/: they source
    one another."""
    for part in ("checks.sh", "layout.py", "layout.txt", "harness", "windows"):
        source = TESTS / part
        if source.is_dir():
            shutil.copytree(source, target / part,
                            ignore=shutil.ignore_patterns("*.cpp", "CMakeLists.txt", "*.md",
                                                          "__pycache__"))
        else:
            copy_in(source, target / part)


def run(rundir, args):
    pid = guest_pid(rundir)
    if pid is None or not alive(pid):
        raise HarnessFailure(f"no guest is running for {rundir} (see the output of the "
                             "guest's start, wine_guest_start in CTest)")
    share = rundir / "share"
    ident = f"{time.strftime('%H%M%S')}-{os.getpid()}"
    job = share / "jobs" / ident
    inside = Path("/var/tmp/jobs") / ident
    (job / "in").mkdir(parents=True)
    copy_tests(job / "in" / "tests")
    # The prompt pools, which the screens are read against (legible.py).
    shutil.copytree(TESTS.parent / "src" / "content", job / "in" / "src" / "content",
                    ignore=shutil.ignore_patterns("*.h"))
    mapped = []
    back = []
    for number, arg in enumerate(args):
        kind, _, path = arg.partition(":")
        if kind == "in" and path:
            source = Path(path)
            if not source.exists():
                raise HarnessFailure(f"no {source} to hand to the guest")
            name = f"{number}/{source.name}"
            copy_in(source, job / "in" / name)
            mapped.append(str(inside / "in" / name))
        elif kind == "test" and path:
            relative = Path(path).resolve().relative_to(TESTS)
            mapped.append(str(inside / "in" / "tests" / relative))
        elif kind == "state" and path:
            mapped.append(str(inside / "state"))
            back.append(("state", Path(path)))
        elif kind == "out" and path:
            name = f"{number}-{Path(path).name}"
            mapped.append(str(inside / "out" / name))
            back.append((f"out/{name}", Path(path)))
        else:
            mapped.append(arg)
    (job / "args").write_bytes(b"".join(a.encode() + b"\0" for a in mapped))
    (job / "ready").touch()

    cancelled = []

    def cancel(signum, _frame):
        (job / "cancel").touch()
        cancelled.append(signum)

    signal.signal(signal.SIGTERM, cancel)
    signal.signal(signal.SIGINT, cancel)
    print(f"guest: running in the guest: {' '.join(mapped)}", flush=True)
    began = time.time()
    offset = 0
    output = job / "output"

    def show_output():
        nonlocal offset
        try:
            with open(output, "rb") as file:
                file.seek(offset)
                data = file.read()
        except FileNotFoundError:
            return
        offset += len(data)
        sys.stdout.buffer.write(data)
        sys.stdout.flush()

    deadline = None
    while not (job / "status").exists():
        show_output()
        if not alive(pid):
            raise HarnessFailure(f"the guest stopped during the test; its console "
                                 f"({rundir / 'console.log'}):\n{tail(rundir / 'console.log')}")
        if cancelled and deadline is None:
            deadline = time.time() + 60
        if deadline and time.time() > deadline:
            raise HarnessFailure("the test in the guest did not end when cancelled")
        time.sleep(0.2)
    show_output()
    status = int((job / "status").read_text())
    for what, target in back:
        source = job / "back" / what
        if what == "state":
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(source, target, symlinks=True)
        elif source.exists():
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, target)
    kept = sorted((job / "back" / "tmp").iterdir())
    if kept:
        # Where the test kept its screens and logs: beside its own folder.
        states = [target for what, target in back if what == "state"]
        home = (states[0] if states else rundir) / "guest-kept"
        shutil.rmtree(home, ignore_errors=True)
        home.mkdir(parents=True)
        for folder in kept:
            shutil.move(str(folder), home / folder.name)
        print(f"guest: the screens and logs it kept ({inside}/tmp) are in {home}")
    shutil.rmtree(job)
    print(f"guest: the command ended with status {status} after {time.time() - began:.0f} s")
    if cancelled:
        return 128 + cancelled[0]
    return status


def play(args):
    rundir = Path(tempfile.mkdtemp(prefix="guest."))
    try:
        start(rundir)
        if guest_pid(rundir) is None:
            raise HarnessFailure("no guest was started here (see above)")
        status = run(rundir, args)
        stop(rundir)
        return status
    finally:
        stop(rundir, quiet=True)
        # The folder goes, but for the screens and logs a command kept that
        # had no folder of its own to bring them back to.
        for entry in list(rundir.iterdir()) if rundir.exists() else []:
            if entry.name == "guest-kept":
                continue
            if entry.is_dir():
                shutil.rmtree(entry)
            else:
                entry.unlink()
        if (rundir / "guest-kept").exists():
            print(f"guest: what it kept stays in {rundir / 'guest-kept'}")
        else:
            shutil.rmtree(rundir, ignore_errors=True)


def first_boot(image, script):
    """Boots the new image writably to run SCRIPT, a second time where the
    first failed: on a busy machine, 32-bit Wine's very first start in a new
    image may fail to load kernel32.dll (c0000135), and a second boot of the
    same image sets up its prefix. SCRIPT starts over where the first left
    off."""
    for attempt in (1, 2):
        try:
            return boot_once(image, script)
        except HarnessFailure as failure:
            if attempt == 2:
                raise
            print(f"first boot: failed, booting once more: {failure}", flush=True)
            # That boot may have ended without unmounting the disk.
            subprocess.run(["e2fsck", "-fy", str(image / "disk.img")],
                           stdout=subprocess.DEVNULL, check=False)
    return 1


def boot_once(image, script):
    share = image / "first-boot"
    shutil.rmtree(share, ignore_errors=True)
    share.mkdir()
    shutil.copy(script, share / "boot.sh")
    copy_tests(share / "tests")
    console = image / "first-boot-console.log"
    began = time.time()
    guest = boot(image, share, console, True, None)
    try:
        guest.wait(timeout=FIRST_BOOT_SECONDS)
    except subprocess.TimeoutExpired:
        kill(guest.pid)
        guest.wait()
        raise HarnessFailure(f"the guest's first boot did not end within {FIRST_BOOT_SECONDS} s;"
                             f" its console:\n{tail(console)}") from None
    if guest.returncode != 0:
        raise HarnessFailure(f"the guest's first boot failed (status {guest.returncode}); its "
                             f"console:\n{tail(console)}")
    status = (share / "boot.status").read_text().strip() if (share / "boot.status").exists() \
        else "none"
    if status != "0":
        raise HarnessFailure(f"the guest's first boot ended with status {status}:\n"
                             f"{tail(share / 'boot.log')}\nits console:\n{tail(console)}")
    print(f"first boot: {time.time() - began:.0f} s; {tail(share / 'boot.log', 1)}")
    shutil.rmtree(share)
    console.unlink()
    return 0


def main(argv):
    usage = __doc__.split("\n\n")[1]
    try:
        if len(argv) == 2 and argv[0] == "start":
            return start(Path(argv[1]).resolve())
        if len(argv) == 2 and argv[0] == "stop":
            return stop(Path(argv[1]).resolve())
        if len(argv) >= 3 and argv[0] == "run":
            return run(Path(argv[1]).resolve(), argv[2:])
        if len(argv) >= 2 and argv[0] == "play":
            return play(argv[1:])
        if len(argv) == 3 and argv[0] == "first-boot":
            return first_boot(Path(argv[1]).resolve(), Path(argv[2]).resolve())
    except HarnessFailure as failure:
        print(f"HARNESS FAILURE (guest): {failure}", file=sys.stderr, flush=True)
        return 1
    print(usage, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
