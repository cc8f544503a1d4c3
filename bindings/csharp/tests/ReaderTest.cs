// The C# binding on the simulated readers CS-1 and CS-2 (product id 0009),
// which the test command describes: each check prints its name, and the
// program exits with 1 when one failed.
using System;
using System.IO;
using System.Linq;
using System.Text.RegularExpressions;
using KorvoTLX8;

static class ReaderTest
{
    static int failures;

    static void Check(string name, bool passed, string detail = "")
    {
        Console.WriteLine((passed ? "ok   " : "FAIL ") + name + (passed || detail == "" ? "" : ": " + detail));
        if (!passed) ++failures;
    }

    static ResultCode Fails(Action action)
    {
        try
        {
            action();
            return ResultCode.Ok;
        }
        catch (Tlx8Exception e)
        {
            return e.Code;
        }
    }

    static string Hex(byte[] bytes)
    {
        return BitConverter.ToString(bytes);
    }

    // The "case MACRO: return TEXT;" lines of one function of tlx8_result_text.h.
    static string[] HeaderCases(string header, string function)
    {
        string body = header.Substring(header.IndexOf(function + "(int32_t result)"));
        body = body.Substring(0, body.IndexOf("default:"));
        return Regex.Matches(body, "case (TLX8_\\w+): return \"([^\"]*)\";").Cast<Match>()
            .Select(m => m.Groups[1].Value + "=" + m.Groups[2].Value).ToArray();
    }

    static int Main(string[] args)
    {
        // The names and texts are those of the C header (its path: the argument).
        string header = File.ReadAllText(args[0]);
        var codes = Enum.GetValues(typeof(ResultCode)).Cast<ResultCode>().ToArray();
        var names = codes.Select(c => Results.Name((int)c)).ToArray();
        Check("Names are those of tlx8_result_text.h",
              HeaderCases(header, "tlx8_result_name").SequenceEqual(names.Select(n => n + "=" + n)));
        Check("Texts are those of tlx8_result_text.h",
              HeaderCases(header, "tlx8_result_text").SequenceEqual(codes.Select(c => Results.Name((int)c) + "=" + Results.Text((int)c))));

        var readers = Reader.List();
        Check("List gives index, serial number and product",
              readers.Count == 2 && readers[0].Index == 0 && readers[0].SerialNumber == "CS-1" &&
              readers[0].Product == "First reader" && readers[1].Index == 1 && readers[1].SerialNumber == "CS-2",
              string.Join("; ", readers.Select(r => r.Index + " " + r.SerialNumber + " " + r.Product)));
        Check("List selects by product id",
              Reader.List(0x0009).Select(r => r.SerialNumber).SequenceEqual(new[] { "CS-2" }) && Reader.List(0x0007).Count == 0);

        Check("Find", Reader.Find("CS-2") == 1 && Reader.Find("CS-1") == 0);
        Check("Find of an unknown serial number", Fails(() => Reader.Find("cs-1")) == ResultCode.NoDevice);
        Check("Find of 126 characters, the longest taken", Fails(() => Reader.Find(new string('S', 126))) == ResultCode.NoDevice);
        Check("Find of 127 characters, one too long", Fails(() => Reader.Find(new string('S', 127))) == ResultCode.InvalidArgument);
        Check("Find of a text with a zero", Fails(() => Reader.Find("CS-1\0X")) == ResultCode.InvalidArgument);
        Check("LibraryVersion", Reader.LibraryVersion().StartsWith("Korvo TLX-8 Lib ver - "), Reader.LibraryVersion());

        byte[] request = { 0x02, 0x41, 0x42, 0x03, 0x5A };
        uint device;
        using (Reader reader = Reader.OpenSerial("CS-2"))
        {
            device = reader.Device;
            reader.Write(request);
            byte[] frame = reader.Read(1000);
            Check("Write and Read exchange a frame", Hex(frame) == Hex(request), Hex(frame));
            Check("Read with nothing to read times out", Fails(() => reader.Read(20)) == ResultCode.Timeout);

            byte[] whole = Enumerable.Repeat((byte)0x41, 64).ToArray();
            whole[62] = 0x03;
            reader.Write(whole);
            Check("Write of 64 bytes, the last accepted", Hex(reader.Read()) == Hex(whole));
            Check("Write of 65 bytes, the first refused", Fails(() => reader.Write(new byte[65])) == ResultCode.InvalidArgument);
            reader.Write(new byte[0]);
            Check("Write of nothing sends a report of zeros", reader.Read().Length == 0);
        }
        Check("Dispose closed the reader", NativeMethods.tlx8Close(device) == (int)ResultCode.NoDevice);

        Reader closed = Reader.Open(0);
        closed.Dispose();
        closed.Dispose();
        Check("A closed reader refuses to read", Fails(() => closed.Read(10)) == ResultCode.NoDevice);
        Check("Open refuses an index past the readers",
              Fails(() => Reader.Open(2)) == ResultCode.NoDevice && Fails(() => Reader.Open(-1)) == ResultCode.NoDevice);

        var timeout = new Tlx8Exception(10, "tlx8Read");
        Check("An exception carries its code and text",
              timeout.Code == ResultCode.Timeout && timeout.Text == "the reader did not answer in time" &&
              timeout.Message == "tlx8Read: the reader did not answer in time (TLX8_ERR_TIMEOUT)", timeout.Message);
        Check("Codes 3, 6, 9 and 13 have no name",
              new[] { 3, 6, 9, 13, -1 }.All(c => Results.Name(c) == null && Results.Text(c) == "unknown result code"));

        Console.WriteLine(failures == 0 ? "all checks passed" : failures + " checks failed");
        return failures == 0 ? 0 : 1;
    }
}
