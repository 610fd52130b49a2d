#!/usr/bin/python3
"""The golden replay corpus: recorded sessions that pin the game's behaviour.

Each tests/corpus/NAME.script is a replay script. Replayed by sparkwire-replay
in a fresh working folder, it gives an outcome: every state line the tool
printed, a hash of every picture it shot, the scores file it left and its exit
status. NAME.expected holds the outcome as recorded; `check` replays and
compares byte for byte, `record` rewrites the expected outcomes on purpose.
Both explain a difference field by field, from the first time it shows.

A script may start from a scores file of its own: a comment line
"# scores: HEX" gives its bytes.

usage: corpus.py check|record [--replay BIN] [--run-dir DIR] [--corpus DIR] [NAME...]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
REPLAY_TIMEOUT_S = 600


def scripted_scores(script_text):
    for line in script_text.splitlines():
        if line.startswith('# scores:'):
            return bytes.fromhex(line.split(':', 1)[1].strip())
    return None


def shot_files(script_text):
    shots = []
    for line in script_text.splitlines():
        words = line.split('#', 1)[0].split()
        if len(words) == 3 and words[1] == 'shot':
            shots.append(words[2])
    return shots


def replay(script_path, replay_bin, run_dir):
    """Runs one script and returns its outcome as text."""
    text = script_path.read_text()
    with tempfile.TemporaryDirectory(prefix='sparkwire-corpus-') as folder:
        work = pathlib.Path(folder)
        (work / 'font.ttf').symlink_to(run_dir / 'font.ttf')
        (work / 'sounds').symlink_to(run_dir / 'sounds')
        (work / 'script.txt').write_text(text)
        scores = scripted_scores(text)
        if scores is not None:
            (work / 'scores').write_bytes(scores)
        env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
        done = subprocess.run([str(replay_bin), 'script.txt'], cwd=work, env=env,
                              capture_output=True, timeout=REPLAY_TIMEOUT_S)
        lines = done.stdout.decode().splitlines()
        for shot in shot_files(text):
            path = work / shot
            digest = hashlib.sha256(path.read_bytes()).hexdigest() if path.is_file() else 'missing'
            lines.append('shot %s %s' % (shot, digest))
        saved = work / 'scores'
        lines.append('scores ' + (saved.read_bytes().hex() if saved.is_file() else 'none'))
        lines.append('exit %d' % done.returncode)
        return '\n'.join(lines) + '\n', done.stderr.decode()


def flatten(value, path=''):
    if isinstance(value, list):
        out = {}
        for i, item in enumerate(value):
            out.update(flatten(item, '%s[%d]' % (path, i)))
        return out
    return {path: value}


def field_changes(old_line, new_line):
    """The state fields that differ between two state lines, as text."""
    try:
        old, new = json.loads(old_line), json.loads(new_line)
    except ValueError:
        return ['  %s\n  -> %s' % (old_line, new_line)]
    changes = []
    for key in list(old) + [k for k in new if k not in old]:
        a, b = flatten(old.get(key), key), flatten(new.get(key), key)
        for path in list(a) + [p for p in b if p not in a]:
            if a.get(path) != b.get(path):
                changes.append('  %s: %s -> %s' % (path, a.get(path), b.get(path)))
    return changes


def explain(old_text, new_text):
    """A reviewer's account of how a new outcome differs from the recorded one."""
    old_states = [l for l in old_text.splitlines() if l.startswith('{')]
    new_states = [l for l in new_text.splitlines() if l.startswith('{')]
    report = []
    differing = [i for i in range(max(len(old_states), len(new_states)))
                 if i >= len(old_states) or i >= len(new_states) or old_states[i] != new_states[i]]
    if len(old_states) != len(new_states):
        report.append('%d state lines, %d recorded' % (len(new_states), len(old_states)))
    if differing:
        first = differing[0]
        if first < len(old_states) and first < len(new_states):
            when = json.loads(old_states[first]).get('t', '?')
            report.append('%d state lines differ; the first is line %d, at t=%s ms (recorded -> now):'
                          % (len(differing), first + 1, when))
            report.extend(field_changes(old_states[first], new_states[first]))
    old_rest = {l.split()[0] + ' ' + (l.split()[1] if l.startswith('shot') else ''): l
                for l in old_text.splitlines() if not l.startswith('{')}
    new_rest = {l.split()[0] + ' ' + (l.split()[1] if l.startswith('shot') else ''): l
                for l in new_text.splitlines() if not l.startswith('{')}
    for key in list(old_rest) + [k for k in new_rest if k not in old_rest]:
        if old_rest.get(key) != new_rest.get(key):
            report.append('%s\n  -> %s' % (old_rest.get(key, '(none)'), new_rest.get(key, '(none)')))
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('action', choices=['check', 'record'])
    parser.add_argument('names', nargs='*', help='scripts to run (default: all)')
    parser.add_argument('--replay', type=pathlib.Path,
                        default=ROOT / 'build' / 'run' / 'sparkwire-replay')
    parser.add_argument('--run-dir', type=pathlib.Path, default=None,
                        help='folder with font.ttf and sounds/ (default: beside the replay tool)')
    parser.add_argument('--corpus', type=pathlib.Path, default=ROOT / 'tests' / 'corpus')
    parser.add_argument('--jobs', type=int, default=2)
    args = parser.parse_intermixed_args()
    replay_bin = args.replay.resolve()
    run_dir = (args.run_dir or replay_bin.parent).resolve()
    if not replay_bin.is_file():
        sys.exit('corpus: no replay tool at %s; build it first' % replay_bin)

    scripts = sorted(args.corpus.glob('*.script'))
    if args.names:
        wanted = set(args.names)
        scripts = [s for s in scripts if s.stem in wanted]
        missing = wanted - {s.stem for s in scripts}
        if missing:
            sys.exit('corpus: no script named %s in %s' % (', '.join(sorted(missing)), args.corpus))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        outcomes = list(pool.map(lambda s: replay(s, replay_bin, run_dir), scripts))

    failed = 0
    for script, (outcome, errors) in zip(scripts, outcomes):
        expected_path = script.with_suffix('.expected')
        recorded = expected_path.read_text() if expected_path.is_file() else ''
        if outcome == recorded:
            print('%s: unchanged' % script.stem)
            continue
        if args.action == 'record':
            expected_path.write_text(outcome)
            print('%s: re-recorded' % script.stem)
        else:
            failed += 1
            print('%s: DIFFERS from the recorded outcome' % script.stem)
        for line in explain(recorded, outcome) if recorded else ['  (first recording)']:
            print('  ' + line)
        if errors.strip():
            print('  the tool said: ' + errors.strip().replace('\n', '\n  '))
    if failed:
        print('%d of %d recorded sessions changed. If the change is intended, re-record with '
              '"tools/corpus/corpus.py record" and say why in the commit.' % (failed, len(scripts)))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
