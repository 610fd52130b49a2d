#!/usr/bin/python3
"""The glibc and libstdc++ versions an ELF program or library asks for.

  elf_versions.py needs FILE...
      prints, for each file, the newest GLIBC_ and GLIBCXX_ symbol versions it
      needs to load ("-" for none), e.g. "sparkwire GLIBC_2.17 -"; weak needs,
      which the loader forgives when missing, do not count.

  elf_versions.py relax-dl IN OUT
      copies a library built against glibc 2.34 or newer so that it also loads
      on older glibc, where only the dl* functions (dlopen, dlsym, ...) moved
      into libc.so.6 with version GLIBC_2.34. Their references lose their
      version, so they bind to whichever library defines them (libc.so.6 from
      2.34 on, libdl.so.2 before: add libdl.so.2 as a needed library), and
      GLIBC_2.34 leaves the versions it needs. Any other symbol of 2.34 or
      newer is refused: that library really needs the newer glibc.

Reads 32- and 64-bit little-endian ELF files (ARM, x86) with the standard
library alone.
"""

import struct
import sys

DL_FUNCTIONS = {'dlopen', 'dlsym', 'dlclose', 'dlerror', 'dladdr', 'dladdr1', 'dlinfo',
                'dlmopen', 'dlvsym'}
RELAXED_VERSION = 'GLIBC_2.34'
VER_FLG_WEAK = 0x2
SHT_DYNAMIC = 6
SHT_DYNSYM = 11
DT_NEEDED = 1
DT_SONAME = 14
SHT_GNU_VERNEED = 0x6ffffffe
SHT_GNU_VERSYM = 0x6fffffff


class Elf:
    def __init__(self, data):
        if data[:4] != b'\x7fELF' or data[5] != 1:
            raise ValueError('not a little-endian ELF file')
        self.data = data
        self.is64 = data[4] == 2
        if self.is64:
            shoff, = struct.unpack_from('<Q', data, 0x28)
            shentsize, shnum, shstrndx = struct.unpack_from('<HHH', data, 0x3a)
        else:
            shoff, = struct.unpack_from('<I', data, 0x20)
            shentsize, shnum, shstrndx = struct.unpack_from('<HHH', data, 0x2e)
        self.sections = []
        for i in range(shnum):
            base = shoff + i * shentsize
            if self.is64:
                name, kind, _, _, offset, size, link, _, _, entsize = struct.unpack_from(
                    '<IIQQQQIIQQ', data, base)
            else:
                name, kind, _, _, offset, size, link, _, _, entsize = struct.unpack_from(
                    '<IIIIIIIIII', data, base)
            self.sections.append(dict(kind=kind, offset=offset, size=size, link=link,
                                      entsize=entsize))

    def section(self, kind):
        return next((s for s in self.sections if s['kind'] == kind), None)

    def string(self, table, offset):
        start = self.sections[table]['offset'] + offset
        return self.data[start:self.data.index(b'\0', start)].decode()

    def needed_versions(self):
        """(library, version name, flags, file offset of the entry, version index)."""
        verneed = self.section(SHT_GNU_VERNEED)
        if verneed is None:
            return []
        needs = []
        strings = verneed['link']
        entry = verneed['offset']
        while True:
            _, count, file_name, aux, following = struct.unpack_from('<HHIII', self.data, entry)
            library = self.string(strings, file_name)
            item = entry + aux
            for _ in range(count):
                _, flags, index, name, item_next = struct.unpack_from('<IHHII', self.data, item)
                needs.append((library, self.string(strings, name), flags, item, index))
                item += item_next
            if following == 0:
                return needs
            entry += following

    def dynamic(self, tag):
        """The strings of the dynamic section's entries with this tag."""
        section = self.section(SHT_DYNAMIC)
        if section is None:
            return []
        size = 16 if self.is64 else 8
        values = []
        for offset in range(section['offset'], section['offset'] + section['size'], size):
            kind, value = struct.unpack_from('<qQ' if self.is64 else '<iI', self.data, offset)
            if kind == tag:
                values.append(self.string(section['link'], value))
        return values

    def symbols_with_versions(self):
        """(name, version index, file offset of its version entry) of each dynamic symbol."""
        dynsym, versym = self.section(SHT_DYNSYM), self.section(SHT_GNU_VERSYM)
        if dynsym is None or versym is None:
            return []
        entsize = dynsym['entsize'] or (24 if self.is64 else 16)
        found = []
        for i in range(dynsym['size'] // entsize):
            name_offset, = struct.unpack_from('<I', self.data, dynsym['offset'] + i * entsize)
            where = versym['offset'] + 2 * i
            index, = struct.unpack_from('<H', self.data, where)
            found.append((self.string(dynsym['link'], name_offset), index & 0x7fff, where))
        return found


def version_key(name):
    return tuple(int(part) for part in name.split('_', 1)[1].split('.') if part.isdigit())


def newest(elf, prefix):
    names = [name for _, name, flags, _, _ in elf.needed_versions()
             if name.startswith(prefix + '_') and not flags & VER_FLG_WEAK]
    return max(names, key=version_key) if names else '-'


def drop_need(elf, library, version):
    """Takes library's version out of the chain of versions the file needs of it."""
    verneed = elf.section(SHT_GNU_VERNEED)
    entry = verneed['offset']
    while True:
        _, count, file_name, aux, following = struct.unpack_from('<HHIII', elf.data, entry)
        if elf.string(verneed['link'], file_name) == library:
            link, item = entry + 8, entry + aux  # where the offset to this item is kept
            for _ in range(count):
                _, _, _, name, item_next = struct.unpack_from('<IHHII', elf.data, item)
                if elf.string(verneed['link'], name) == version:
                    if count == 1:
                        raise ValueError('%s is the only version needed of %s' % (version, library))
                    if item_next == 0:
                        struct.pack_into('<I', elf.data, link, 0)
                    else:
                        offset, = struct.unpack_from('<I', elf.data, link)
                        struct.pack_into('<I', elf.data, link, offset + item_next)
                    struct.pack_into('<H', elf.data, entry + 2, count - 1)
                    return
                link, item = item + 12, item + item_next
        if following == 0:
            raise ValueError('no version %s of %s is needed' % (version, library))
        entry += following


def relax_dl(source, target):
    elf = Elf(bytearray(open(source, 'rb').read()))
    relaxed = {index for library, name, _, _, index in elf.needed_versions()
               if library == 'libc.so.6' and name == RELAXED_VERSION}
    newer = [(library, name) for library, name, flags, _, _ in elf.needed_versions()
             if name.startswith('GLIBC_') and version_key(name) > version_key(RELAXED_VERSION)
             and not flags & VER_FLG_WEAK]
    if newer:
        sys.exit('%s: needs %s beyond %s; it cannot be relaxed' % (source, newer, RELAXED_VERSION))
    for name, index, where in elf.symbols_with_versions():
        if index in relaxed:
            if name not in DL_FUNCTIONS:
                sys.exit('%s: %s needs %s; only the dl* functions can be relaxed'
                         % (source, name, RELAXED_VERSION))
            struct.pack_into('<H', elf.data, where, 1)  # the global, unversioned index
    drop_need(elf, 'libc.so.6', RELAXED_VERSION)
    with open(target, 'wb') as out:
        out.write(elf.data)


def main(argv):
    if len(argv) >= 2 and argv[0] == 'needs':
        for path in argv[1:]:
            elf = Elf(open(path, 'rb').read())
            print(path, newest(elf, 'GLIBC'), newest(elf, 'GLIBCXX'))
        return 0
    if len(argv) == 3 and argv[0] == 'relax-dl':
        relax_dl(argv[1], argv[2])
        return 0
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
