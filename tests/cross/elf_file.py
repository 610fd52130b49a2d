"""What an ELF program or library asks of the loader: the libraries it needs,
its soname and run path, and the symbol versions it needs of each library
(GLIBC_2.17, GLIBCXX_3.4.21, ...). Reads 32- and 64-bit little-endian ELF
files (ARM, x86) with the standard library alone.
"""

import re
import struct

VER_FLG_WEAK = 0x2
SHT_DYNAMIC = 6
SHT_GNU_VERNEED = 0x6ffffffe
DT_NEEDED = 1
DT_SONAME = 14
DT_RPATH = 15
DT_RUNPATH = 29


class Elf:
    def __init__(self, data):
        if data[:4] != b'\x7fELF' or data[5] != 1:
            raise ValueError('not a little-endian ELF file')
        self.data = data
        self.is64 = data[4] == 2
        if self.is64:
            shoff, = struct.unpack_from('<Q', data, 0x28)
            shentsize, shnum = struct.unpack_from('<HH', data, 0x3a)
        else:
            shoff, = struct.unpack_from('<I', data, 0x20)
            shentsize, shnum = struct.unpack_from('<HH', data, 0x2e)
        self.sections = []
        for i in range(shnum):
            layout = '<IIQQQQIIQQ' if self.is64 else '<IIIIIIIIII'
            _, kind, _, _, offset, size, link, _, _, _ = struct.unpack_from(
                layout, data, shoff + i * shentsize)
            self.sections.append(dict(kind=kind, offset=offset, size=size, link=link))

    def section(self, kind):
        return next((s for s in self.sections if s['kind'] == kind), None)

    def string(self, table, offset):
        start = self.sections[table]['offset'] + offset
        return self.data[start:self.data.index(b'\0', start)].decode()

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

    def needed_versions(self):
        """(library, version name) of every version the file needs to load;
        weak needs, which the loader forgives when missing, do not count."""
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
                _, flags, _, name, item_next = struct.unpack_from('<IHHII', self.data, item)
                if not flags & VER_FLG_WEAK:
                    needs.append((library, self.string(strings, name)))
                item += item_next
            if following == 0:
                return needs
            entry += following


def version_key(name):
    """GLIBCXX_3.4.21 -> (3, 4, 21)"""
    return tuple(int(part) for part in name.split('_', 1)[1].split('.') if part.isdigit())


def newest(elf, family):
    """The newest version of this family (GLIBC, GLIBCXX, ...) the file needs,
    or None. Versions of other names (CXXABI_ARM_1.3.3, of ARM's C++ ABI)
    are not the family's."""
    names = [name for _, name in elf.needed_versions()
             if re.fullmatch(re.escape(family) + r'_\d+(\.\d+)*', name)]
    return max(names, key=version_key) if names else None
