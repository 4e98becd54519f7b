#!/usr/bin/perl
# Writes the DLL names in a PE image's import table in lower case, as
# Windows' own files are named. Windows compares them without regard to
# case either way; a loader on a case-sensitive file system (Wine) looks for
# the name as written first, and for a name such as "ADVAPI32.dll" it then
# scans all of system32 for a match in any case before it finds the file.
# The image's checksum is computed anew where it is not right. With --check-sum the image is only
# read, and the script fails when its checksum is not the right one.
#   perl lowercase-import-names.pl [--check-sum] IMAGE
use strict;
use warnings;

my $onlyCheck = @ARGV && $ARGV[0] eq '--check-sum' ? shift : '';
my $image = shift or die "usage: $0 [--check-sum] IMAGE\n";
open(my $file, $onlyCheck ? '<:raw' : '+<:raw', $image) or die "$image: $!\n";
local $/;
my $bytes = <$file>;

sub fail { die "$image: $_[0]\n" }
sub u16 { unpack('v', substr($bytes, $_[0], 2)) }
sub u32 { unpack('V', substr($bytes, $_[0], 4)) }

fail('not a PE image') unless length($bytes) > 0x40 && substr($bytes, 0, 2) eq 'MZ';
my $pe = u32(0x3c);
fail('not a PE image') unless $pe + 24 <= length($bytes) && substr($bytes, $pe, 4) eq "PE\0\0";
my $sections = u16($pe + 6);
my $optional = $pe + 24;
my $optionalSize = u16($pe + 20);
my $magic = u16($optional);
my $directories = $optional + ($magic == 0x20b ? 112 : $magic == 0x10b ? 96 : fail('unknown optional header'));

# The image's checksum covers every byte: the sum of its 16-bit words with
# the carries folded back in, the checksum field taken as zero, plus the
# file's length.
my $checksumField = $optional + 64;
sub checksum {
    my $copy = $bytes;
    substr($copy, $checksumField, 4) = "\0\0\0\0";
    my $sum = 0;
    $sum += $_ for unpack('v*', $copy . (length($copy) % 2 ? "\0" : ''));
    $sum = ($sum & 0xffff) + ($sum >> 16) while $sum >> 16;
    return $sum + length($copy);
}
if ($onlyCheck) {
    my ($stored, $right) = (u32($checksumField), checksum());
    fail(sprintf('checksum 0x%x, should be 0x%x', $stored, $right)) unless $stored == $right;
    exit 0;
}

my $importRva = u32($directories + 8);
fail('no import table') unless $importRva;

# The file offset of an address in the loaded image.
my $table = $optional + $optionalSize;
sub offsetOf {
    my ($rva) = @_;
    for my $i (0 .. $sections - 1) {
        my $header = $table + 40 * $i;
        my ($size, $address, $rawSize, $rawOffset) = (u32($header + 8), u32($header + 12), u32($header + 16), u32($header + 20));
        $size = $rawSize if $rawSize > $size;
        return $rawOffset + $rva - $address if $rva >= $address && $rva < $address + $size;
    }
    fail(sprintf('address 0x%x lies in no section', $rva));
}

# One descriptor of 20 bytes per DLL; an all-zero one ends the table.
my $changed = 0;
for (my $descriptor = offsetOf($importRva);; $descriptor += 20) {
    last if substr($bytes, $descriptor, 20) eq "\0" x 20;
    my $name = offsetOf(u32($descriptor + 12));
    my $end = index($bytes, "\0", $name);
    fail('unterminated DLL name') if $end < 0;
    my $text = substr($bytes, $name, $end - $name);
    next if $text eq lc $text;
    substr($bytes, $name, length($text)) = lc $text;
    $changed++;
}
# lld (the ARM64 build's linker) leaves the checksum at zero.
if ($changed || u32($checksumField) != checksum()) {
    substr($bytes, $checksumField, 4) = pack('V', checksum());
    seek($file, 0, 0) or die "$image: $!\n";
    print $file $bytes or die "$image: $!\n";
}
close($file) or die "$image: $!\n";
