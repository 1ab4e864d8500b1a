#!/usr/bin/env python3
"""Tags the metadata fixtures in ways ffmpeg and lame do not.

  write-tags.py id3v1 FILE TITLE ARTIST ALBUM YEAR TRACK
      appends an ID3v1.1 tag, byte by byte
  write-tags.py id3v22 IN OUT TITLE ARTIST ALBUM YEAR TRACK
      writes IN with a hand-made ID3v2.2 tag in front as OUT (no library
      writes 2.2 any more); the title is UTF-16, the rest Latin-1
  write-tags.py ape IN OUT TITLE ARTIST ALBUM YEAR TRACK PICTURE
      writes IN with an APEv2 tag (mutagen) holding a front cover as OUT
  write-tags.py mutagen IN OUT PICTURE
      writes IN with mutagen's own tag for its kind as OUT, the values of
      PEER below and PICTURE as front cover
  write-tags.py bigcover IN OUT PICTURE SIZE
      writes the M4A IN as OUT with a title, an artist and a cover of SIZE
      bytes (PICTURE, then zeros), larger than any cover a reader takes
"""
import shutil
import struct
import sys

PEER = {"title": "Peer Ünïcode Τίτλος", "artist": "Peer Artist ł", "album": "Peer Album",
        "date": "2015", "track": "11"}


def field(text, size):
    return text.encode("latin-1")[:size].ljust(size, b"\0")


def id3v1(path, title, artist, album, year, track):
    tag = (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
           + field("", 28) + b"\0" + bytes([int(track)]) + bytes([255]))
    with open(path, "ab") as f:
        f.write(tag)


def id3v22(src, dst, title, artist, album, year, track):
    def frame(fid, payload):
        return fid.encode() + len(payload).to_bytes(3, "big") + payload
    body = (frame("TT2", b"\x01" + title.encode("utf-16"))
            + frame("TP1", b"\x00" + artist.encode("latin-1"))
            + frame("TAL", b"\x00" + album.encode("latin-1"))
            + frame("TYE", b"\x00" + year.encode("latin-1"))
            + frame("TRK", b"\x00" + track.encode("latin-1")))
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    with open(src, "rb") as f:
        audio = f.read()
    with open(dst, "wb") as f:
        f.write(b"ID3\x02\x00\x00" + syncsafe + body + audio)


def ape(src, dst, title, artist, album, year, track, picture):
    from mutagen.apev2 import APEv2, APEValue, BINARY
    shutil.copyfile(src, dst)
    tag = APEv2()
    tag["Title"], tag["Artist"], tag["Album"] = title, artist, album
    tag["Year"], tag["Track"] = year, track
    with open(picture, "rb") as f:
        tag["Cover Art (Front)"] = APEValue(b"cover.png\0" + f.read(), BINARY)
    tag.save(dst)


def flac_picture(data):
    from mutagen.flac import Picture
    pic = Picture()
    pic.type, pic.mime, pic.width, pic.height, pic.depth = 3, "image/png", 16, 16, 24
    pic.data = data
    return pic


def peer(src, dst, picture):
    shutil.copyfile(src, dst)
    with open(picture, "rb") as f:
        data = f.read()
    kind = dst.rsplit(".", 1)[1]
    if kind == "mp3":
        from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TRCK, APIC
        tag = ID3()
        tag.add(TIT2(encoding=3, text=PEER["title"]))
        tag.add(TPE1(encoding=3, text=PEER["artist"]))
        tag.add(TALB(encoding=3, text=PEER["album"]))
        tag.add(TDRC(encoding=3, text=PEER["date"]))
        tag.add(TRCK(encoding=3, text=PEER["track"]))
        tag.add(APIC(encoding=3, mime="image/png", type=3, desc="", data=data))
        tag.save(dst, v2_version=4)
        return
    if kind == "m4a":
        from mutagen.mp4 import MP4, MP4Cover
        song = MP4(dst)
        song["\xa9nam"], song["\xa9ART"] = [PEER["title"]], [PEER["artist"]]
        song["\xa9alb"], song["\xa9day"] = [PEER["album"]], [PEER["date"]]
        song["trkn"] = [(int(PEER["track"]), 0)]
        song["covr"] = [MP4Cover(data, imageformat=MP4Cover.FORMAT_PNG)]
        song.save()
        return
    import base64
    from mutagen.flac import FLAC
    from mutagen.oggopus import OggOpus
    from mutagen.oggvorbis import OggVorbis
    song = {"flac": FLAC, "ogg": OggVorbis, "opus": OggOpus}[kind](dst)
    for key in ("title", "artist", "album", "date", "track"):
        song["tracknumber" if key == "track" else key] = [PEER[key]]
    if kind == "flac":
        song.add_picture(flac_picture(data))
    else:
        song["metadata_block_picture"] = [
            base64.b64encode(flac_picture(data).write()).decode("ascii")]
    song.save()


def bigcover(src, dst, picture, size):
    from mutagen.mp4 import MP4, MP4Cover
    shutil.copyfile(src, dst)
    with open(picture, "rb") as f:
        data = f.read()
    song = MP4(dst)
    song["\xa9nam"], song["\xa9ART"] = ["Big Cover Title"], ["Big Cover Artist"]
    song["covr"] = [MP4Cover(data.ljust(int(size), b"\0"), imageformat=MP4Cover.FORMAT_PNG)]
    song.save()


def main(argv):
    mode, args = argv[1], argv[2:]
    {"id3v1": id3v1, "id3v22": id3v22, "ape": ape, "mutagen": peer,
     "bigcover": bigcover}[mode](*args)


if __name__ == "__main__":
    main(sys.argv)
