// Written by glimpak-pack with the chunk files beside it: 31 images in 1 chunk.
// Pack again rather than edit it: the offsets and lengths are those of the chunks.
package com.example.\u00e9t\u00e9;

import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.lcdui.Image;

public final class Sprites
{
	public static Image img$y;
	public static Image img$_base_;
	public static Image img_s;
	public static Image img0;
	public static Image img1abc;
	public static Image img___x;
	public static Image imgX;
	public static Image imgZ\u0301;
	public static Image img_u0041b;
	public static Image img_u00e9;
	public static Image img_uuuu0042;
	public static Image img_;
	public static Image img_x;
	public static Image imga_b;
	public static Image imga;
	public static Image imgab;
	public static Image imga_b_2;
	public static Image imgb;
	public static Image imgback_slash;
	public static Image imgclass;
	public static Image imgimg;
	public static Image imgq_uote;
	public static Image imgsp_ace;
	public static Image imgtab_name;
	public static Image imgx;
	public static Image img__;
	public static Image img_nb;
	public static Image img\u00e9t\u00e9;
	public static Image img\u0130i;
	public static Image img\u4e2d\u6587;
	public static Image img__2;

	// The chunk being cut, where its next image starts and its name; the
	// names of the images the running part loads, and how many it has cut.
	private static byte[] chunk;
	private static int at;
	private static String chunkName;
	private static String names;
	private static int image;

	private Sprites()
	{
	}

	// Loads every image. The chunk files are resources of owner's class,
	// any object of the application.
	public static void load(Object owner) throws IOException
	{
		try
		{
			load1(owner);
		}
		finally
		{
			chunk = null;
		}
	}

	private static void load1(Object owner) throws IOException
	{
		names = "img$y img$_base_ img_s img0 img1abc img___x imgX imgZ\u0301 img_u0041b img_u00e9 img_uuuu0042 img_ img_x imga_b imga imgab imga_b_2 imgb imgback_slash imgclass imgimg imgq_uote imgsp_ace imgtab_name imgx img__ img_nb img\u00e9t\u00e9 img\u0130i img\u4e2d\u6587 img__2";
		image = 0;
		read(owner, "/img/MixImage_1.dat", 22343);
		img$y = cut(804);
		img$_base_ = cut(1596);
		img_s = cut(285);
		img0 = cut(1049);
		img1abc = cut(1325);
		img___x = cut(28);
		imgX = cut(1075);
		imgZ\u0301 = cut(825);
		img_u0041b = cut(1575);
		img_u00e9 = cut(7);
		img_uuuu0042 = cut(799);
		img_ = cut(1306);
		img_x = cut(514);
		imga_b = cut(528);
		imga = cut(33);
		imgab = cut(554);
		imga_b_2 = cut(264);
		imgb = cut(257);
		imgback_slash = cut(304);
		imgclass = cut(1035);
		imgimg = cut(54);
		imgq_uote = cut(14);
		imgsp_ace = cut(1549);
		imgtab_name = cut(278);
		imgx = cut(785);
		img__ = cut(575);
		img_nb = cut(535);
		img\u00e9t\u00e9 = cut(1028);
		img\u0130i = cut(1299);
		img\u4e2d\u6587 = cut(1285);
		img__2 = cut(778);
	}

	// Reads the whole resource, in an array of its exact length, as the chunk
	// to cut; the one before is let go first.
	private static void read(Object owner, String name, int length) throws IOException
	{
		chunk = null;
		InputStream in = owner.getClass().getResourceAsStream(name);
		if (in == null)
			throw new IOException(new StringBuffer(name).append(" is missing").toString());
		try
		{
			byte[] bytes = new byte[length];
			new DataInputStream(in).readFully(bytes);
			if (in.read() != -1)
				throw new IOException(new StringBuffer(name).append(" is longer than ").append(length)
					.append(" bytes: it is not the chunk this class was written for").toString());
			chunk = bytes;
			at = 0;
			chunkName = name;
		}
		catch (EOFException e)
		{
			throw new IOException(new StringBuffer(name).append(" is shorter than ").append(length)
				.append(" bytes").toString());
		}
		finally
		{
			in.close();
		}
	}

	// The chunk's next image.
	private static Image cut(int length) throws IOException
	{
		int offset = at;
		at = offset + length;
		++image;
		try
		{
			return Image.createImage(chunk, offset, length);
		}
		catch (RuntimeException e)
		{
			throw new IOException(message(" does not decode: ").append(e.toString()).toString());
		}
		catch (OutOfMemoryError e)
		{
			throw new IOException(decoded(message(" does not fit in the heap"), offset, length).toString());
		}
	}

	// The image's name and its chunk's, then what went wrong.
	private static StringBuffer message(String what)
	{
		int start = 0;
		for (int i = 1; i < image; ++i)
			start = names.indexOf(' ', start) + 1;
		int end = names.indexOf(' ', start);
		if (end < 0)
			end = names.length();
		return new StringBuffer(names.substring(start, end)).append(" in ").append(chunkName).append(what);
	}

	// The size a PNG's header gives, decoded at 4 bytes a pixel as phones do.
	private static StringBuffer decoded(StringBuffer text, int offset, int length)
	{
		if (length < 24 || chunk[offset + 12] != 'I' || chunk[offset + 13] != 'H' || chunk[offset + 14] != 'D'
			|| chunk[offset + 15] != 'R')
			return text;
		long width = word(offset + 16);
		long height = word(offset + 20);
		return text.append(": ").append(width).append('x').append(height).append(" pixels take ")
			.append(width * height * 4).append(" bytes decoded");
	}

	private static long word(int offset)
	{
		return (chunk[offset] & 0xFFL) << 24 | (chunk[offset + 1] & 0xFF) << 16 | (chunk[offset + 2] & 0xFF) << 8
			| chunk[offset + 3] & 0xFF;
	}
}
