#!/usr/bin/python3
"""The PortMaster package started as a handheld starts it, under emulation.

The zip is unpacked into a scratch SD card (roms/ports/); a stand-in for
PortMaster's control folder provides control.txt (the firmware's answers:
its folder, architecture, screen and pad, and gptokeyb and pm_finish as
stand-ins that note what they were asked); the frontend runs Sparkwire.sh.
The game binary runs under qemu-user with the cross build's sysroot as the
firmware's libraries: the package's copy is renamed and a small script in
its place starts it so, noting its exit status. Then the quit hotkey's
SIGTERM reaches the game, which must save its records and end with status 0,
after which the script hands back through pm_finish. The records go into the
game's folder, or where the log says when the card cannot be written there.

usage: launch_test.py ZIP CROSS_BUILD
"""

import os
import pathlib
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ZIP_PATH = CROSS_BUILD = None
DEADLINE_S = 180  # for qemu to start the game, and for the game to end
PAD_MAPPING = ('03000000000000000000000000000000,Handheld pad,a:b0,b:b1,x:b2,y:b3,back:b4,'
               'start:b5,leftshoulder:b6,rightshoulder:b7,dpup:b8,dpdown:b9,dpleft:b10,'
               'dpright:b11,leftx:a0,lefty:a1,platform:Linux,')
CONTROL_TXT = '''
directory="{roms}"
ESUDO=""
CFW_NAME="Emulated"
DEVICE_ARCH="{arch}"
DISPLAY_WIDTH=640
DISPLAY_HEIGHT=480
GPTOKEYB="{scratch}/gptokeyb"
get_controls() {{
  ANALOGSTICKS=2
  sdl_controllerconfig="{mapping}"
}}
pm_finish() {{
  echo "pm_finish" >>"{scratch}/events"
  kill "$(cat "{scratch}/gptokeyb.pid")"
}}
'''
GPTOKEYB = '''#!/bin/sh
echo "gptokeyb $*" >>"{scratch}/events"
echo $$ >"{scratch}/gptokeyb.pid"
exec sleep infinity
'''
GAME = '''#!/bin/sh
"{firmware}" "$(readlink -f "$0").elf" "$@"
status=$?
echo "game exited $status" >>"{scratch}/events"
exit $status
'''
RECORDS = b''.join(v.to_bytes(4, 'little') for v in (11, 2, 33, 4, 55))


def cache_value(name):
    for line in (pathlib.Path(CROSS_BUILD) / 'CMakeCache.txt').read_text().splitlines():
        if line.startswith(name + ':'):
            return line.split('=', 1)[1]
    raise KeyError(name)


def wait_for(what, check, ended=lambda: None):
    """Polls check until it holds; fails at the deadline, or at once when
    ended() has something to say (the script ended early, and why)."""
    deadline = time.monotonic() + DEADLINE_S
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        reason = ended()
        if reason:
            raise AssertionError('waiting for %s: %s' % (what, reason))
        time.sleep(0.1)
    raise AssertionError('gave up waiting for ' + what)


def process_running(program):
    for entry in pathlib.Path('/proc').iterdir():
        try:
            if entry.name.isdigit() and str(program) in (entry / 'cmdline').read_bytes().decode():
                return int(entry.name)
        except OSError:
            pass
    return None


def has_open(pid, path):
    try:
        return any(os.path.realpath(link) == os.path.realpath(path)
                   for link in (os.readlink(fd) for fd in pathlib.Path('/proc/%d/fd' % pid).iterdir()))
    except OSError:
        return False


def end_group(leader):
    try:
        os.killpg(leader.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    leader.wait()


class Launch(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix='sparkwire-portmaster-'))
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.arch = cache_value('SPARKWIRE_DEVICE_ARCH')
        roms = self.scratch / 'roms'
        with zipfile.ZipFile(ZIP_PATH) as archive:
            archive.extractall(roms / 'ports')
            for info in archive.infolist():
                (roms / 'ports' / info.filename).chmod((info.external_attr >> 16) & 0o777)
        self.gamedir = roms / 'ports' / 'sparkwire'
        self.game = self.gamedir / ('sparkwire.' + self.arch)
        self.elf = self.game.with_name(self.game.name + '.elf')
        self.game.rename(self.elf)
        firmware = pathlib.Path(CROSS_BUILD) / 'emulated' / 'firmware'
        self.write(self.game, GAME.format(firmware=firmware, scratch=self.scratch), 0o755)
        self.write(self.scratch / 'gptokeyb', GPTOKEYB.format(scratch=self.scratch), 0o755)
        self.xdg = self.scratch / 'xdg'
        self.write(self.xdg / 'PortMaster' / 'control.txt',
                   CONTROL_TXT.format(roms=roms, arch=self.arch, scratch=self.scratch,
                                      mapping=PAD_MAPPING), 0o644)
        (self.scratch / 'home').mkdir()
        (self.scratch / 'events').touch()
        (self.gamedir / 'scores').write_bytes(RECORDS)

    def write(self, path, text, mode):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        path.chmod(mode)

    def events(self):
        return (self.scratch / 'events').read_text().splitlines()

    def output(self):
        return (self.scratch / 'output').read_text()

    def play(self, read_only=()):
        """Starts the launch script as the frontend does, with the folders
        read_only mounted read-only for it (in a mount namespace of its
        own), waits for the game to have started, and ends it with the quit
        hotkey's SIGTERM. Returns the game's process id."""
        environment = {'PATH': os.environ['PATH'], 'HOME': str(self.scratch / 'home'),
                       'XDG_DATA_HOME': str(self.xdg),
                       'SDL_VIDEODRIVER': 'dummy', 'SDL_AUDIODRIVER': 'dummy'}
        command = ['bash', str(self.scratch / 'roms/ports/Sparkwire.sh')]
        if read_only:
            mounts = ' && '.join('mount --bind "%s" "%s" && mount -o remount,ro,bind "%s"'
                                 % (folder, folder, folder) for folder in read_only)
            # Root needs no user namespace, and everyone else gets to be root in one.
            unshare = ['unshare', '--mount'] + (['--map-root-user'] if os.geteuid() else [])
            command = unshare + ['sh', '-c', mounts + ' && exec "$0" "$@"'] + command
        with open(self.scratch / 'output', 'wb') as output:
            frontend = subprocess.Popen(command, cwd=self.scratch / 'home', env=environment,
                                        stdout=output, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        # Whatever the outcome, nothing the script started outlives the test.
        self.addCleanup(end_group, frontend)
        def frontend_ended():
            if frontend.poll() is not None:
                return 'the launch script ended (%s); its output:\n%s' % (self.events(), self.output())
            return None
        game = wait_for('the game to start', lambda: process_running(self.elf), frontend_ended)
        # The font stays open while the game runs: start-up is behind it.
        wait_for('the game to open its font', lambda: has_open(game, self.gamedir / 'font.ttf'),
                 frontend_ended)
        self.environment = dict(
            entry.split('=', 1) for entry in
            pathlib.Path('/proc/%d/environ' % game).read_bytes().decode().split('\0') if '=' in entry)
        self.cwd = os.path.realpath('/proc/%d/cwd' % game)
        os.kill(game, signal.SIGTERM)
        wait_for('the launch script to end', lambda: frontend.poll() is not None)
        self.assertEqual(frontend.returncode, 0, self.output())
        self.assertEqual(self.events()[-2:], ['game exited 0', 'pm_finish'])
        gptokeyb = int((self.scratch / 'gptokeyb.pid').read_text())
        wait_for('pm_finish to stop gptokeyb', lambda: not pathlib.Path('/proc/%d' % gptokeyb).exists()
                 or 'Z' in pathlib.Path('/proc/%d/stat' % gptokeyb).read_text().split()[2])
        return game

    def assertSavedRecords(self, scores):
        saved = scores.read_bytes()
        self.assertEqual(len(saved), 60)
        self.assertEqual(saved[:20], RECORDS)
        self.assertEqual(saved[20:], bytes(40))

    def test_the_quit_hotkey_saves_the_records_in_the_games_folder_and_hands_back(self):
        # Unpacked where PortMaster does not put the modes back: no run bit.
        self.game.chmod(0o644)
        self.play()
        self.assertEqual(self.cwd, os.path.realpath(self.gamedir))
        seen = self.environment
        self.assertEqual(os.path.realpath(seen['LD_LIBRARY_PATH'].split(':')[0]),
                         os.path.realpath(self.gamedir / ('libs.' + self.arch)))
        self.assertEqual(seen['SDL_GAMECONTROLLERCONFIG'], PAD_MAPPING)
        self.assertEqual(seen['SDL12COMPAT_USE_GAME_CONTROLLERS'], '1')
        self.assertEqual(seen['SDL12COMPAT_SCALE_METHOD'], 'nearest')
        self.assertEqual(seen['SDL12COMPAT_WINDOW_SCALING'], '2')  # 640 x 480 holds 320 x 240 twice
        self.assertIn('gptokeyb sparkwire.' + self.arch, self.events())
        self.assertSavedRecords(self.gamedir / 'scores')
        self.assertTrue((self.gamedir / 'log.txt').is_file())
        self.assertFalse((self.xdg / 'sparkwire').exists())

    def test_a_read_only_game_folder_keeps_the_records_in_the_players_data_folder(self):
        self.play(read_only=[self.gamedir])
        kept = self.xdg / 'sparkwire'
        self.assertEqual(self.cwd, os.path.realpath(kept))
        # The records so far came along, and the game saved there.
        self.assertSavedRecords(kept / 'scores')
        self.assertEqual((self.gamedir / 'scores').read_bytes(), RECORDS)
        self.assertIn('the records are kept in %s/scores' % kept, (kept / 'log.txt').read_text())
        self.assertFalse((self.gamedir / 'log.txt').exists())

    def test_with_no_folder_to_write_the_log_says_the_records_cannot_be_kept(self):
        self.xdg.joinpath('sparkwire').mkdir()
        self.play(read_only=[self.gamedir, self.xdg])
        self.assertIn('the records of this game cannot be kept', self.output())
        self.assertEqual(self.cwd, os.path.realpath(self.gamedir))
        self.assertEqual((self.gamedir / 'scores').read_bytes(), RECORDS)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZIP_PATH, CROSS_BUILD = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
